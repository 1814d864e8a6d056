#pragma once

#include "eng/scene/Node.h"

namespace eng {

// Draws its children only inside the stencil's shape, or only outside it when inverted. The stencil
// is not a child: it is placed in this node's space and never drawn. Stencil shapes are the filled
// shapes of draw nodes and the quads of sprites in the stencil's subtree.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    bool init(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }
    // Shapes whose alpha is at or below the threshold do not clip; 1 (the default) keeps every shape.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState) override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    ClippingNode() = default;

private:
    RefPtr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 1.0f;
};

}  // namespace eng
