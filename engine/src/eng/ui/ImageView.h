#pragma once

#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Sprite;
namespace ui {

// A picture widget; its content size is the picture's.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& file);
    bool init() override;

    void loadTexture(const std::string& file);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
    TextureCoverage textureCoverage() const override;

protected:
    ImageView() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    RefPtr<Sprite> _image;
};

}  // namespace ui
}  // namespace eng
