#pragma once

#include "eng/math/Math.h"

namespace eng {

// The game's frame drawn as large as it fits into a window of another shape, centred, with bars
// on the two sides left over. Both in pixels with the origin at the top left.
class Letterbox {
public:
    Letterbox(Size frame, Size window);

    // Window pixels per frame pixel, the same on both axes.
    float getScale() const { return _scale; }
    // Where the frame's top-left corner lies in the window.
    const Vec2& getOffset() const { return _offset; }
    Size getPictureSize() const { return Size(_frame.width * _scale, _frame.height * _scale); }

    Vec2 toWindow(const Vec2& framePixel) const { return framePixel * _scale + _offset; }
    // A point over a bar lands on the nearest edge of the frame.
    Vec2 toFrame(const Vec2& windowPixel) const;

private:
    Size _frame;
    float _scale = 1;
    Vec2 _offset;
};

}  // namespace eng
