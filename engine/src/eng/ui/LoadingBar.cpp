/*
 * Draws a bar by cutting its texture to a percentage instead of squeezing it. The position and
 * texture coordinates are cut by the same fraction, so the visible part keeps its scale while the
 * rest is left out. The direction names the side the bar is filled from.
 */
#include "eng/ui/LoadingBar.h"

#include <algorithm>

#include "eng/assets/TextureCache.h"
#include "eng/render/Texture2D.h"

namespace eng {
namespace ui {

LoadingBar* LoadingBar::create() { return createAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    LoadingBar* bar = create();
    bar->loadTexture(file);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() { return Widget::init(); }

void LoadingBar::loadTexture(const std::string& file) {
    _texture = TextureCache::getInstance().addImage(file);
    if (_texture) setContentSize(_texture->getContentSize());
}

// Clamping keeps the fraction in draw between 0 and 1, so the quad can't leave the widget or the
// texture.
void LoadingBar::setPercent(float percent) { _percent = std::clamp(percent, 0.0f, 100.0f); }

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (!_texture || _percent <= 0) return;
    const float f = _percent / 100.0f;
    const float w = _contentSize.width, h = _contentSize.height;
    // For RIGHT the quad starts after the empty part: a bar 200 wide at 25 percent has x0 = 150
    // and u0 = 0.75, so it covers 150 to 200 with the last quarter of the texture.
    const float x0 = _direction == Direction::LEFT ? 0 : w * (1 - f);
    const float u0 = _direction == Direction::LEFT ? 0 : 1 - f;
    const DrawState look = lookState(state);
    const Color4B color(look.color.r, look.color.g, look.color.b, look.opacity);
    const Vec2 corners[4] = {Vec2(x0, 0), Vec2(x0 + w * f, 0), Vec2(x0, h), Vec2(x0 + w * f, h)};
    // The texture's v runs from 1 at the bottom to 0 at the top, against the node's y.
    const Vec2 uv[4] = {Vec2(u0, 1), Vec2(u0 + f, 1), Vec2(u0, 0), Vec2(u0 + f, 0)};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = nodeToWorld.apply(corners[i]);
        vertices[i].color = color;
        vertices[i].texCoord = uv[i];
    }
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(_texture.get(), vertices, 4, kIndices, 6, BlendMode::NORMAL);
}

TextureCoverage LoadingBar::textureCoverage() const {
    if (!_texture) return {};
    return {_texture->getDensity(), _texture->getDensity()};
}

}  // namespace ui
}  // namespace eng
