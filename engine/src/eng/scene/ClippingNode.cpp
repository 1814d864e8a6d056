/*
 * Draws a node's children through a mask built from the shapes of a second node, the stencil. The
 * stencil is held beside the children and not among them, so entering, leaving and cleaning up
 * have to be passed on to it by hand. A visit gathers the stencil's outlines in world points and
 * wraps the renderer in a ClippedRenderer, through which the ordinary Node::visit then draws.
 */
#include "eng/scene/ClippingNode.h"

#include <vector>

#include "eng/render/ClippedRenderer.h"
#include "eng/scene/DrawNode.h"
#include "eng/scene/Sprite.h"

namespace eng {
namespace {

// A threshold of 1 or more lets every shape through, even one with alpha 0; below that the alpha
// must be strictly greater.
bool counts(float alpha, float threshold) { return threshold >= 1.0f || alpha > threshold; }

// The stencil subtree's shapes in world points.
void collectShapes(const Node& node, const AffineTransform& nodeToWorld, float threshold,
                   std::vector<std::vector<Vec2>>& out) {
    if (!node.isVisible()) return;
    // This is the node's own opacity; a parent's is not handed down the recursion.
    const float opacity = node.getOpacity() / 255.0f;
    if (auto* draw = dynamic_cast<const DrawNode*>(&node)) {
        for (const DrawNode::Shape& shape : draw->getShapes()) {
            if (!counts(shape.color.a * opacity, threshold)) continue;
            std::vector<Vec2> world;
            world.reserve(shape.points.size());
            for (const Vec2& p : shape.points) world.push_back(nodeToWorld.apply(p));
            out.push_back(std::move(world));
        }
    } else if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        // A sprite counts as its whole quad, judged by opacity alone; the alpha of its texels is
        // not looked at.
        if (sprite->getTexture() && counts(opacity, threshold)) {
            const Rect r = sprite->getQuadRect();
            out.push_back({nodeToWorld.apply(Vec2(r.getMinX(), r.getMinY())),
                           nodeToWorld.apply(Vec2(r.getMaxX(), r.getMinY())),
                           nodeToWorld.apply(Vec2(r.getMaxX(), r.getMaxY())),
                           nodeToWorld.apply(Vec2(r.getMinX(), r.getMaxY()))});
        }
    }
    for (const Node* child : node.getChildren()) {
        collectShapes(*child, child->getNodeToParentTransform().then(nodeToWorld), threshold, out);
    }
}

}  // namespace

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init(stencil)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

ClippingNode::~ClippingNode() {
    // The base destructor does not know the stencil, so a running one has to be told here that it
    // leaves.
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
}

void ClippingNode::setStencil(Node* stencil) {
    if (_stencil.get() == stencil) return;
    // The old stencil must leave while it is still held, since the assignment below may drop the
    // last reference to it.
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    _stencil = stencil;
    // A stencil set before this node runs is entered later, by onEnter.
    if (_stencil && isRunning()) _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onExit() {
    // The stencil leaves first, the reverse of the order in onEnter.
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState) {
    if (!isVisible()) return;
    std::vector<std::vector<Vec2>> shapes;
    if (_stencil) {
        const AffineTransform nodeToWorld = getNodeToParentTransform().then(parentToWorld);
        // The shapes are gathered anew at each visit, so the mask follows a stencil that moves or
        // changes. The stencil is placed in this node's coordinates, as a child would be.
        collectShapes(*_stencil, _stencil->getNodeToParentTransform().then(nodeToWorld), _alphaThreshold, shapes);
    }
    ClippedRenderer clipped(renderer, std::move(shapes), _inverted);
    Node::visit(clipped, parentToWorld, parentState);
}

}  // namespace eng
