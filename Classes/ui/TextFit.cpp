/*
 * Fits nodes to the visible area by scale and then by position; fitOnScreen() does both, measuring
 * the width after scaling because xInside() needs the final size.
 */
#include "ui/TextFit.h"

#include <algorithm>

#include "eng/scene/Node.h"

namespace textfit {

float scaleToFit(const eng::Node* node, float scale, float width) {
    const float content = node->getContentSize().width;
    return content > 0 ? std::min(scale, width / content) : scale;
}

float xInside(float x, float width, float left, float right) {
    const float low = left + kScreenMargin + width / 2;
    const float high = right - kScreenMargin - width / 2;
    // Too wide for the margins means centred; std::clamp also requires low not above high.
    return low > high ? (left + right) / 2 : std::clamp(x, low, high);
}

void fitOnScreen(eng::Node* node, float scale, const eng::Vec2& origin, const eng::Size& visible) {
    node->setScale(scaleToFit(node, scale, visible.width - 2 * kScreenMargin));
    const float width = node->getContentSize().width * node->getScaleX();
    node->setPositionX(xInside(node->getPositionX(), width, origin.x, origin.x + visible.width));
}

}  // namespace textfit
