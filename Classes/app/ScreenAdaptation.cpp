/*
 * Fits the design area to the window and keeps the resulting scales and offset in statics that the
 * conversion helpers and getters use. adaptation needs the director's view to exist already;
 * setContentScale then reads the _scale it left.
 */
#include "app/ScreenAdaptation.h"

#include <algorithm>
#include <cmath>

#include "eng/app/Director.h"
#include "game/GameControl.h"
#include "eng/scene/Node.h"

eng::Vec2 ScreenAdaptation::_scale;
eng::Size ScreenAdaptation::_originOffset;
eng::Vec2 ScreenAdaptation::_winScale;

namespace {

// Float noise from the policy maths must not leave a sub-pixel offset on an exact fit.
float snapToZero(double v) {
    // For example, 0.000004 becomes 0, while 15.0 passes unchanged.
    return v < 0.00001 ? 0.0f : static_cast<float>(v);
}

}  // namespace

ScreenAdaptation::ScreenAdaptation() {
    // These are shared statics: constructing another instance later wipes the computed offset
    // until adaptation runs again.
    _scale = eng::Vec2(1, 1);
    _originOffset = eng::Size(0, 0);
}

void ScreenAdaptation::setdesignSize(float width, float height) {
    _designSize = eng::Size(width, height);
}

void ScreenAdaptation::setFrameqSize(float width, float height) {
    _frameSize = eng::Size(width, height);
}

void ScreenAdaptation::initScale() {
    _scale = eng::Vec2(1, 1);
}

void ScreenAdaptation::adaptation(eng::ResolutionPolicy policy) {
    eng::GLView* view = eng::Director::getInstance().getOpenGLView();
    if (!view) {
        return;
    }
    const eng::Size frame = view->getFrameSize();
    setdesignSize(kDesignWidth, kDesignHeight);
    setFrameqSize(frame.width, frame.height);
    initScale();
    // Must come before the two calculations below, which read the visible size that results from
    // it.
    view->setDesignResolutionSize(kDesignWidth * _scale.x, kDesignHeight * _scale.y, policy);
    calculateVisibleOrigin(policy);
    calWinScale();
}

void ScreenAdaptation::setContentScale() {
    eng::Director::getInstance().setContentScaleFactor(1.0f / _scale.x);
}

void ScreenAdaptation::calculateVisibleOrigin(eng::ResolutionPolicy) {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // Half the difference in size: a visible area of 450 x 800 gives (15, 0). fabs makes a wider
    // area positive too, so 600 x 800 gives (60, 0).
    _originOffset.width = snapToZero(std::fabs(static_cast<double>(kDesignWidth) - visible.width) / 2.0);
    _originOffset.height = snapToZero(std::fabs(static_cast<double>(kDesignHeight) - visible.height) / 2.0);
}

void ScreenAdaptation::calWinScale() {
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // 450 x 800 gives (0.9375, 1), and getUniformScale then returns 0.9375.
    _winScale = eng::Vec2(visible.width / kDesignWidth, visible.height / kDesignHeight);
}

float ScreenAdaptation::getUniformScale() {
    return std::min(_winScale.x, _winScale.y);
}

float ScreenAdaptation::getXWithWinScale(const float& x, GameControl* layer) {
    // Uses the layer's own scale rather than _winScale, so layer must not be null.
    return x * layer->getWinScale()->x;
}

float ScreenAdaptation::getYWithWinScale(const float& y, GameControl* layer) {
    return y * layer->getWinScale()->y;
}

eng::Vec2 ScreenAdaptation::getVec2WithWinScale(const eng::Vec2& v, GameControl* layer) {
    return {getXWithWinScale(v.x, layer), getYWithWinScale(v.y, layer)};
}

eng::Vec2 ScreenAdaptation::adaptNodePostion(const eng::Node* node) {
    const eng::Director& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Vec2 origin = director.getVisibleOrigin();
    const eng::Vec2& p = node->getPosition();
    // The position is taken as a fraction of the design size: (240, 400) in a visible 450 x 800
    // becomes (225, 400) plus the origin.
    return {visible.width * (p.x / kDesignWidth) + origin.x, visible.height * (p.y / kDesignHeight) + origin.y};
}
