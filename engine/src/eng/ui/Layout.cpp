/*
 * Fills a container's rectangle with one flat colour, drawn without a texture. The corners are
 * taken to world space here, and the colour is mixed with the inherited tint and opacity first.
 */
#include "eng/ui/Layout.h"

namespace eng {
namespace ui {

Layout* Layout::create() { return createAutoreleased<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    // The origin at the bottom left replaces the middle anchor set by Widget::init, so this must
    // follow that call.
    setAnchorPoint(Vec2::ZERO);
    setSwallowTouches(false);
    return true;
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (_background.a == 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    DrawState look = lookState(state);
    // Each product is divided by 255 and cut down: 200 under a tint of 127 gives 25400 / 255 = 99.
    const Color4B color(static_cast<uint8_t>(_background.r * look.color.r / 255),
                        static_cast<uint8_t>(_background.g * look.color.g / 255),
                        static_cast<uint8_t>(_background.b * look.color.b / 255),
                        static_cast<uint8_t>(_background.a * look.opacity / 255));
    const Vec2 corners[4] = {Vec2(0, 0), Vec2(_contentSize.width, 0), Vec2(0, _contentSize.height),
                             Vec2(_contentSize.width, _contentSize.height)};
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = nodeToWorld.apply(corners[i]);
        vertices[i].color = color;
    }
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(nullptr, vertices, 4, kIndices, 6, BlendMode::NORMAL);
}

}  // namespace ui
}  // namespace eng
