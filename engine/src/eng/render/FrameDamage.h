#pragma once

#include <cstdint>
#include <vector>

#include "eng/render/SoftRasterizer.h"

namespace eng {

// A triangle as painted: everything its pixels depend on.
struct PaintedTriangle {
    uint64_t texture = 0;  // the texture's serial; 0 for flat colour
    RasterVertex corners[3];
    BlendMode blend = BlendMode::NORMAL;
};

// Finds the rows of a frame that can differ from the frame painted before it on the same surface,
// by comparing the two frames' triangles: a row no changed, added or removed triangle reaches
// keeps its pixels, so painting only the other rows gives the bytes of a full repaint.
// It also gathers the rows painted since the frame was last shown.
class FrameDamage {
public:
    // A frame of `height` rows cleared to `clear` begins.
    void beginFrame(int height, const Color4B& clear);
    void add(const PaintedTriangle& triangle);
    // The rows to paint, top to bottom; this frame becomes the one the next is compared with.
    const std::vector<RowBand>& endFrame();
    // The surface's pixels are not the last frame's any more: the next frame is painted whole.
    void invalidate() { _known = false; }
    // Rows painted since the last call, top to bottom.
    std::vector<RowBand> takeUnshown();

private:
    void markRows(const PaintedTriangle& triangle);
    void markAllRows();

    int _height = 0;
    Color4B _clear, _lastClear;
    bool _known = false;  // the surface holds the last frame
    std::vector<PaintedTriangle> _last, _current;
    std::vector<uint8_t> _dirty, _unshown;  // one flag a row
    std::vector<RowBand> _spans;
};

}  // namespace eng
