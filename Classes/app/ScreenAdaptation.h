#pragma once

#include "eng/app/GLView.h"
#include "eng/math/Math.h"

namespace eng {
class Node;
}
class GameControl;

// The 480 x 800 design resolution carried over to screens of other aspect ratios. The launch
// computation fills the statics; everything else only reads them.
class ScreenAdaptation {
public:
    static constexpr float kDesignWidth = 480.0f;
    static constexpr float kDesignHeight = 800.0f;

    ScreenAdaptation();

    void setdesignSize(float width, float height);
    void setFrameqSize(float width, float height);
    void initScale();

    // Installs the design resolution on the director's view and derives the window scale and
    // the origin offset from the visible area the view reports.
    void adaptation(eng::ResolutionPolicy policy);
    void setContentScale();
    void calculateVisibleOrigin(eng::ResolutionPolicy policy);
    void calWinScale();

    static eng::Vec2 getWinScale() { return _winScale; }
    static eng::Vec2 getScale() { return _scale; }
    static eng::Vec2 getOriginOffset() { return {_originOffset.width, _originOffset.height}; }

    // One factor for sizes that follow the screen, so round things stay round: the smaller of
    // the window scale's two components. The whole play field (cats, their reach, fruit, bars)
    // is drawn at it, so what fits on one phone fits the same way on another.
    static float getUniformScale();

    static float getXWithWinScale(const float& x, GameControl* layer);
    static float getYWithWinScale(const float& y, GameControl* layer);
    static eng::Vec2 getVec2WithWinScale(const eng::Vec2& v, GameControl* layer);

    // A position laid out for the design resolution, moved into the visible area.
    static eng::Vec2 adaptNodePostion(const eng::Node* node);

    static eng::Vec2 _scale;
    static eng::Size _originOffset;
    static eng::Vec2 _winScale;

private:
    eng::Size _designSize;
    eng::Size _frameSize;
};
