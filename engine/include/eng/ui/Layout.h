#pragma once

#include "eng/ui/Widget.h"

namespace eng {
namespace ui {

// A container widget, the root of a layout file. Lets touches through by default and may fill
// its box with a background colour.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;

    void setBackGroundColor(const Color4B& color) { _background = color; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    Layout() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    Color4B _background{0, 0, 0, 0};
};

}  // namespace ui
}  // namespace eng
