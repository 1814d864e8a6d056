/*
 * Shows a button as one of up to three pictures: normal, pressed and disabled. Each loader fills
 * one slot, and every draw picks a slot again from the bright and highlight state that Widget
 * keeps. Of the pictures, only the normal one sets the content size, so the other two are centred
 * in a box made for it.
 */
#include "eng/ui/Button.h"

#include "eng/scene/Sprite.h"

namespace eng {
namespace ui {

Button* Button::create() { return createAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

RefPtr<Sprite> Button::load(const std::string& file) {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    // A sprite without a texture counts as no picture, so the slot stays empty and
    // getCurrentRenderer falls back to another.
    if (!sprite->getTexture()) return nullptr;
    return sprite;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    _normal = load(file);
    if (_normal) setContentSize(_normal->getContentSize());
}

void Button::loadTexturePressed(const std::string& file) { _pressed = load(file); }

void Button::loadTextureDisabled(const std::string& file) { _disabled = load(file); }

Sprite* Button::getCurrentRenderer() const {
    // Tested first, so a button that is both dim and highlighted shows its disabled picture. A
    // state without a picture falls through towards the normal one, which may be null too.
    if (!isBright() && _disabled) return _disabled.get();
    if (isHighlighted() && _pressed) return _pressed.get();
    return _normal.get();
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    Sprite* sprite = getCurrentRenderer();
    if (!sprite) return;
    sprite->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    // The disabled picture is the dim look itself; only the normal picture is greyed for it.
    const DrawState look = sprite == _disabled.get() ? state : lookState(state);
    drawRenderer(*sprite, renderer, nodeToWorld, look);
}

TextureCoverage Button::textureCoverage() const {
    const Sprite* sprite = getCurrentRenderer();
    return sprite ? sprite->textureCoverage() : TextureCoverage{};
}

}  // namespace ui
}  // namespace eng
