#pragma once

#include <climits>
#include <cstdint>

#include "eng/render/Renderer.h"

namespace eng {

// Straight-alpha RGBA pixels, rows top to bottom, `pitch` bytes apart.
struct PixelBuffer {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

struct TexelBuffer {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// One corner in output pixels; u and v are in texels.
struct RasterVertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

// The rows a rasterizer may paint, first to last, both included.
struct RowBand {
    int first = 0;
    int last = INT_MAX;
};

// Draws triangles straight into an RGBA surface: pixel centres inside the triangle (top-left rule,
// so triangles sharing an edge touch every pixel once), nearest texel, colour modulated per corner.
class SoftRasterizer {
public:
    explicit SoftRasterizer(const PixelBuffer& target, RowBand band = RowBand()) : _target(target), _band(band) {}

    void clear(const Color4B& color);
    // texture may be null for flat colour.
    void drawTriangle(const TexelBuffer* texture, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                      BlendMode blend);

private:
    PixelBuffer _target;
    RowBand _band;
};

}  // namespace eng
