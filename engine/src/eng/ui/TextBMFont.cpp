/*
 * Shows text in a bitmap font through a label that the widget owns but doesn't add as a child, so
 * draw has to visit it by hand. The text is stored apart from the label, which lets text and font
 * arrive in either order.
 */
#include "eng/ui/TextBMFont.h"

#include "eng/scene/Label.h"

namespace eng {
namespace ui {

TextBMFont* TextBMFont::create() { return createAutoreleased<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    widget->_text = text;
    widget->setFntFile(fntFile);
    return widget;
}

bool TextBMFont::init() { return Widget::init(); }

void TextBMFont::setFntFile(const std::string& fntFile) {
    _fntFile = fntFile;
    // Choosing a font replaces the label, and the new one starts with the stored text.
    _label = Label::createWithBMFont(fntFile, _text);
    relayout();
}

void TextBMFont::setString(const std::string& text) {
    _text = text;
    if (_label) _label->setString(text);
    relayout();
}

void TextBMFont::relayout() {
    if (!_label) return;
    setContentSize(_label->getContentSize());
    // The label is centred again after each change, because its size follows the text.
    _label->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

TextureCoverage TextBMFont::textureCoverage() const {
    return _label ? _label->textureCoverage() : TextureCoverage{};
}

void TextBMFont::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (_label) _label->visit(renderer, nodeToWorld, lookState(state));
}

}  // namespace ui
}  // namespace eng
