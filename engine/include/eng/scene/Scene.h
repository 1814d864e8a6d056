#pragma once

#include "eng/scene/Node.h"

namespace eng {

// Root of a running scene graph; fills the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

// A full-screen node that game screens derive from.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
};

}  // namespace eng
