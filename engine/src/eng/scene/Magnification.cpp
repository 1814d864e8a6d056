/*
 * Measures how many screen pixels a texel is stretched over when nodes are drawn. A walk down the
 * tree carries the transform to world, and each textured node on screen raises the maximum for
 * text or for pictures. A single node with its own texture is measured directly, without the walk.
 */
#include "eng/scene/Magnification.h"

#include <algorithm>
#include <cmath>

#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "eng/scene/Label.h"
#include "eng/scene/Node.h"

namespace eng {

namespace {

// The largest singular value of the transform's linear part: how far it stretches any direction.
float largestStretch(const AffineTransform& t) {
    // Scales of 3 and 2 give sum 13 and det 6; the root of 169 - 144 is 5, and the root of (13 +
    // 5) / 2 is 3.
    const float sum = t.a * t.a + t.b * t.b + t.c * t.c + t.d * t.d;
    const float det = t.a * t.d - t.b * t.c;
    // Rounding can push the difference just below zero when both stretches are equal, and the root
    // would then be NaN.
    return std::sqrt((sum + std::sqrt(std::max(0.0f, sum * sum - 4 * det * det))) / 2);
}

float pixelsPerPoint() {
    const GLView* view = Director::getInstance().getOpenGLView();
    return view ? std::max(view->getScaleX(), view->getScaleY()) : 1.0f;
}

float magnification(const AffineTransform& toWorld, const TextureCoverage& coverage) {
    if (coverage.texelsPerPoint <= 0) return 0;
    // 2 pixels per point, a stretch of 1.5 and 2 texels per point give 1.5.
    return pixelsPerPoint() * largestStretch(toWorld) / coverage.texelsPerPoint;
}

bool onScreen(const Node& node, const AffineTransform& toWorld) {
    const Size& size = node.getContentSize();
    // Without a size there is no box to test, so the node counts as visible.
    if (size.width <= 0 || size.height <= 0) return true;
    const Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    return toWorld.applyToRect(Rect(0, 0, size.width, size.height))
        .intersectsRect(Rect(origin.x, origin.y, visible.width, visible.height));
}

void collect(const Node& node, const AffineTransform& parentToWorld, SceneMagnification& out) {
    // A hidden or fully transparent node takes its whole subtree out of the measure; one that is
    // merely off screen does not.
    if (!node.isVisible() || node.getOpacity() == 0) return;
    const AffineTransform toWorld = node.getNodeToParentTransform().then(parentToWorld);
    const TextureCoverage coverage = node.textureCoverage();
    if (coverage.texelsPerPoint > 0 && onScreen(node, toWorld)) {
        const float m = magnification(toWorld, coverage);
        if (coverage.text) {
            out.text = std::max(out.text, m);
        } else {
            out.picture = std::max(out.picture, m);
            out.pictureDensity = std::max(out.pictureDensity, coverage.density);
        }
    }
    // A label's letters are the label itself.
    if (dynamic_cast<const Label*>(&node)) return;
    for (const Node* child : node.getChildren()) collect(*child, toWorld, out);
}

}  // namespace

float drawnMagnification(const Node& node) {
    const TextureCoverage own = node.textureCoverage();
    // A textured node is measured even when hidden or off screen; the checks in collect apply to
    // the other case.
    if (own.texelsPerPoint > 0) return magnification(node.getNodeToWorldTransform(), own);
    const SceneMagnification inside = largestMagnifications(node);
    return std::max(inside.text, inside.picture);
}

SceneMagnification largestMagnifications(const Node& root) {
    SceneMagnification out;
    const Node* parent = root.getParent();
    // collect adds the root's own transform, so it has to start from the parent's.
    collect(root, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY, out);
    return out;
}

}  // namespace eng
