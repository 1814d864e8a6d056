#pragma once

#include <string>

#include "eng/math/Math.h"

namespace eng {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

// The screen as the game sees it: a frame size in pixels and a design resolution mapped onto it.
class GLView {
public:
    explicit GLView(std::string title, Size frameSize) : _title(std::move(title)), _frameSize(frameSize) {}

    const std::string& getTitle() const { return _title; }
    const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // Under FIXED_HEIGHT the design keeps its height and its width follows the frame's aspect ratio, so
    // the visible area is the whole adapted design with its origin at (0, 0); likewise FIXED_WIDTH.
    // SHOW_ALL letterboxes the full design.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per design point on each axis.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Pixel coordinates (origin top left) to world points (origin bottom left) and back.
    Vec2 pixelToWorld(const Vec2& pixel) const;
    Vec2 worldToPixel(const Vec2& world) const;

private:
    void updateDesignResolution();
    std::string _title;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1, _scaleY = 1;
    Vec2 _viewportOrigin;  // pixel offset of the design area
};

}  // namespace eng
