/*
 * Arithmetic that shrinks or shifts nodes to keep them inside the visible area; only
 * keepInSafeArea moves a node itself, the others return a value for the caller to apply.
 */
#include "ui/TextFit.h"

#include <algorithm>

#include "eng/scene/Node.h"

namespace textfit {

float scaleToFit(const eng::Node* node, float scale, float width) {
    const float content = node->getContentSize().width;
    // An empty node keeps the requested scale, which avoids a division by zero.
    return content > 0 ? std::min(scale, width / content) : scale;
}

float xInside(float x, float width, float left, float right) {
    const float low = left + kScreenMargin + width / 2;
    const float high = right - kScreenMargin - width / 2;
    // For a node too wide for the range the bounds cross, which std::clamp does not allow, so it
    // is centred.
    return low > high ? (left + right) / 2 : std::clamp(x, low, high);
}

float safeMargin(const eng::Size& visible) { return visible.height * kSafeMarginShare; }

void keepInSafeArea(eng::Node* node, const eng::Vec2& origin, const eng::Size& visible) {
    if (!node) return;
    const float margin = safeMargin(visible);
    const eng::Rect box = node->getBoundingBox();
    float dx = 0;
    if (box.getMinX() < origin.x + margin) dx = origin.x + margin - box.getMinX();
    if (box.getMaxX() > origin.x + visible.width - margin) dx = origin.x + visible.width - margin - box.getMaxX();
    const float dy = std::min(0.0f, origin.y + visible.height - margin - box.getMaxY());
    node->setPosition(node->getPosition() + eng::Vec2(dx, dy));
}

}  // namespace textfit
