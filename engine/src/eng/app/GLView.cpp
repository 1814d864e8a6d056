#include "eng/app/GLView.h"

#include <algorithm>

#include "eng/base/Log.h"

namespace eng {

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    const Size& frame = _frameSize;
    const Size& design = _designSize;
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0) {
        if (design.width != 0 || design.height != 0) {
            logWarning("GLView: cannot fit design %gx%g into frame %gx%g", design.width, design.height, frame.width,
                       frame.height);
        }
        _scaleX = _scaleY = 1;
        _viewportOrigin = Vec2::ZERO;
        return;
    }
    const float fitX = frame.width / design.width;
    const float fitY = frame.height / design.height;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT: _scaleX = fitX; _scaleY = fitY; break;
        case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(fitX, fitY); break;
        case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(fitX, fitY); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            // The design keeps its height and takes the frame's aspect ratio, so the whole frame is the
            // design area and world x runs from 0 across the visible width.
            _scaleX = _scaleY = fitY;
            _designSize.width = design.height * frame.width / frame.height;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleX = _scaleY = fitX;
            _designSize.height = design.width * frame.height / frame.width;
            break;
    }
    // Where the design area's bottom-left corner sits in the frame, in pixels from the frame's bottom left.
    _viewportOrigin = Vec2((frame.width - design.width * _scaleX) / 2, (frame.height - design.height * _scaleY) / 2);
}

// SHOW_ALL letterboxes, so the whole design is visible; every other policy sees exactly the frame.
Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::SHOW_ALL || _scaleX <= 0 || _scaleY <= 0 || _frameSize.width <= 0 ||
        _frameSize.height <= 0) {
        return _designSize;
    }
    if (_policy == ResolutionPolicy::FIXED_HEIGHT || _policy == ResolutionPolicy::FIXED_WIDTH) {
        return _designSize;
    }
    return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
}

Vec2 GLView::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

Vec2 GLView::pixelToWorld(const Vec2& pixel) const {
    return Vec2((pixel.x - _viewportOrigin.x) / _scaleX, (_frameSize.height - pixel.y - _viewportOrigin.y) / _scaleY);
}

Vec2 GLView::worldToPixel(const Vec2& world) const {
    return Vec2(world.x * _scaleX + _viewportOrigin.x, _frameSize.height - (world.y * _scaleY + _viewportOrigin.y));
}

}  // namespace eng
