#pragma once

#include <string>

#include "eng/ui/Widget.h"

namespace eng {
class Label;
namespace ui {

// A bitmap-font text widget; its content size is the text's. Colour and opacity tint the text.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
    TextureCoverage textureCoverage() const override;

protected:
    TextBMFont() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);

private:
    void relayout();
    RefPtr<Label> _label;
    std::string _text;
    std::string _fntFile;
};

}  // namespace ui
}  // namespace eng
