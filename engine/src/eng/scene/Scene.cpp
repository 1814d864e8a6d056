/*
 * Builds the window-sized containers Scene and Layer, and LayerColor, which fills its rectangle
 * with one colour. LayerColor stores that colour as the node's own colour and opacity, and its
 * draw takes the values to paint from the DrawState it is given.
 */
#include "eng/scene/Scene.h"

#include "eng/app/Director.h"
#include "eng/render/Renderer.h"

namespace eng {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    // Read once at init, so a later change of the window size is not followed here.
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance().getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Layer::init has just set the window size, so the requested size must be set after it.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    const Color4B color(state.color.r, state.color.g, state.color.b, state.opacity);
    const float w = _contentSize.width, h = _contentSize.height;
    const Vertex vertices[4] = {
        {nodeToWorld.apply(Vec2(0, 0)), color, Vec2(0, 0)},
        {nodeToWorld.apply(Vec2(w, 0)), color, Vec2(1, 0)},
        {nodeToWorld.apply(Vec2(w, h)), color, Vec2(1, 1)},
        {nodeToWorld.apply(Vec2(0, h)), color, Vec2(0, 1)},
    };
    // The corners go round the rectangle, so the two triangles share the diagonal from 0 to 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(nullptr, vertices, 4, indices, 6, BlendMode::NORMAL);
}

}  // namespace eng
