/*
 * Works out how a frame fits centred into a window and maps window points back into it.
 */
#include "eng/app/Letterbox.h"

#include <algorithm>

namespace eng {

Letterbox::Letterbox(Size frame, Size window) : _frame(frame) {
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) {
        // Keeps the scale at 1, so toFrame() does not divide by zero.
        return;
    }
    // The tighter axis decides: a 480x800 frame in a 1000x800 window gets scale 1 and bars 260
    // wide.
    _scale = std::min(window.width / frame.width, window.height / frame.height);
    _offset = Vec2((window.width - frame.width * _scale) / 2, (window.height - frame.height * _scale) / 2);
}

Vec2 Letterbox::toFrame(const Vec2& windowPixel) const {
    const Vec2 p = (windowPixel - _offset) / _scale;
    return Vec2(std::clamp(p.x, 0.0f, _frame.width), std::clamp(p.y, 0.0f, _frame.height));
}

}  // namespace eng
