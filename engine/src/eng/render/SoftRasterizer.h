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

// A value that varies linearly over a triangle: f(x, y) = at0 + ddx * x + ddy * y, in pixels.
struct RasterPlane {
    float at0 = 0, ddx = 0, ddy = 0;
};

// One edge between corners snapped to fixed point; pixels on its inner side pass.
struct RasterEdge {
    int64_t dx = 0, dy = 0, bias = 0;
    int64_t fromX = 0, fromY = 0;
};

// A triangle made ready once (snapped, its edges, texel and colour planes) and then painted into
// any number of bands.
struct RasterTriangle {
    enum class Fill : uint8_t { FLAT, TEXTURED, TINTED, SHADED };
    RasterEdge edges[3];
    // Pixels the corners reach, not yet cut to any target.
    int firstRow = 0, lastRow = -1, left = 0, right = -1;
    Fill fill = Fill::FLAT;
    BlendMode blend = BlendMode::NORMAL;
    Color4B color;
    bool textured = false;
    TexelBuffer texture;
    RasterPlane u, v;
    RasterPlane tint[4];  // r, g, b, a; shaded fills only
};

// Draws triangles straight into an RGBA surface: pixel centres inside the triangle (top-left rule,
// so triangles sharing an edge touch every pixel once), nearest texel, colour modulated per corner.
class SoftRasterizer {
public:
    explicit SoftRasterizer(const PixelBuffer& target, RowBand band = RowBand()) : _target(target), _band(band) {}

    // Fills the rows of the band.
    void clear(const Color4B& color);
    // texture may be null for flat colour.
    void drawTriangle(const TexelBuffer* texture, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                      BlendMode blend);

    // False when the triangle would paint nothing anywhere (no area, broken, fully clear).
    static bool prepare(const TexelBuffer* texture, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                        BlendMode blend, RasterTriangle& out);
    // Paints the part of a prepared triangle inside the band.
    void paint(const RasterTriangle& triangle);

    // A setting of the whole process: turned spans use AVX2 where the processor has it unless
    // this is off; either way gives the same bytes.
    static void allowWideLanes(bool allowed);
    static bool usesWideLanes();

private:
    PixelBuffer _target;
    RowBand _band;
};

}  // namespace eng
