/*
 * Draws triangles into a small canvas in memory and checks the pixels: shared edges, texture
 * mapping, tint and blend arithmetic, colour gradients, and shapes that are off the canvas or
 * malformed. A test wraps the bytes of a Canvas in a PixelBuffer, gives that to a SoftRasterizer,
 * clears, draws, and reads the result back from the same bytes. The canvas must therefore be
 * declared before the rasterizer and outlive it.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "eng/render/SoftRasterizer.h"

namespace {

using eng::BlendMode;
using eng::Color4B;
using eng::RasterVertex;

// A small RGBA canvas with a guard band of bytes after every row, to catch writes past the edge.
class Canvas {
public:
    static constexpr int kGuard = 16;
    static constexpr uint8_t kGuardByte = 0xA5;

    // The size of _bytes comes from pitch(), which reads _width, so _width must stay declared
    // before _bytes: members are initialised in declaration order. A 64x64 canvas has a pitch of
    // 64 * 4 + 16 = 272 bytes and holds 17408 bytes.
    Canvas(int width, int height) : _width(width), _height(height), _bytes(static_cast<std::size_t>(pitch()) * height) {
        for (int y = 0; y < height; ++y) {
            for (int g = 0; g < kGuard; ++g) _bytes[static_cast<std::size_t>(y * pitch() + width * 4 + g)] = kGuardByte;
        }
    }

    // The buffer only points into _bytes. Its pitch includes the guard band, so correct row
    // stepping skips over those 16 bytes.
    eng::PixelBuffer buffer() { return eng::PixelBuffer{_bytes.data(), _width, _height, pitch()}; }
    Color4B at(int x, int y) const {
        const uint8_t* p = &_bytes[static_cast<std::size_t>(y * pitch() + x * 4)];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
    // Without the band, a write past the right edge would just paint the start of the next row and
    // go unnoticed.
    bool guardIntact() const {
        for (int y = 0; y < _height; ++y) {
            for (int g = 0; g < kGuard; ++g) {
                if (_bytes[static_cast<std::size_t>(y * pitch() + _width * 4 + g)] != kGuardByte) return false;
            }
        }
        return true;
    }
    int width() const { return _width; }
    int height() const { return _height; }

private:
    int pitch() const { return _width * 4 + kGuard; }
    int _width, _height;
    std::vector<uint8_t> _bytes;
};

// Tests that leave out the colour rely on Color4B() being opaque white: it leaves texels untinted,
// and untextured shapes come out white.
RasterVertex corner(float x, float y, Color4B color = Color4B(), float u = 0, float v = 0) {
    return RasterVertex{x, y, color, u, v};
}

// A quad as two triangles sharing the diagonal b-c, the way sprites send it.
void drawQuad(eng::SoftRasterizer& r, const eng::TexelBuffer* texture, const RasterVertex (&q)[4], BlendMode blend) {
    // Corners come in the order top left, top right, bottom left, bottom right. Both triangles
    // wind the same way, so the shared diagonal is walked from q[1] to q[2] in one and from q[2]
    // to q[1] in the other.
    r.drawTriangle(texture, q[0], q[1], q[2], blend);
    r.drawTriangle(texture, q[2], q[1], q[3], blend);
}

// The centre and half sizes are in canvas pixels. The default half sizes let a case give just its
// name, angle and centre.
struct TurnedQuad {
    const char* name;
    float degrees;
    float cx, cy;
    float halfWidth = 20, halfHeight = 15;
};

// GoogleTest finds this by argument-dependent lookup; otherwise it would print the raw bytes of
// the struct, pointer included.
void PrintTo(const TurnedQuad& c, std::ostream* os) {
    *os << c.name;
}

class SharedEdgeTest : public ::testing::TestWithParam<TurnedQuad> {};

// Half-transparent white over black: a pixel blended twice or skipped shows up as a value other
// than the one level a single blend gives.
TEST_P(SharedEdgeTest, QuadTouchesEveryPixelOnce) {
    const TurnedQuad& t = GetParam();
    Canvas canvas(64, 64);
    eng::SoftRasterizer r(canvas.buffer());
    r.clear(Color4B(0, 0, 0, 255));
    const float c = std::cos(t.degrees * 3.14159265f / 180), s = std::sin(t.degrees * 3.14159265f / 180);
    // Rotates the corner about the origin, then moves it to the quad's centre. At 90 degrees
    // around (32, 32), corner (-20, -15) lands on (32 + 15, 32 - 20) = (47, 12).
    auto turned = [&](float x, float y) { return corner(t.cx + x * c - y * s, t.cy + x * s + y * c, Color4B(255, 255, 255, 128)); };
    const float w = t.halfWidth, h = t.halfHeight;
    const RasterVertex quad[4] = {turned(-w, -h), turned(w, -h), turned(-w, h), turned(w, h)};
    drawQuad(r, nullptr, quad, BlendMode::NORMAL);
    int lit = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Color4B p = canvas.at(x, y);
            // One blend gives 255 * 128 / 255 = 128. A second would give about 192, half of the
            // way from 128 to 255. Zero is accepted because pixels outside the quad stay black.
            ASSERT_TRUE(p.r == 0 || p.r == 128) << t.name << " pixel (" << x << "," << y << ") = " << int(p.r);
            lit += p.r == 128;
        }
    }
    // The area, give or take the boundary pixels.
    EXPECT_NEAR(lit, 4 * w * h, 2 * (w + h) + 20) << t.name;
}

// With pixel centres at half coordinates, the ties are the hard cases. A centre of 32.5 puts the
// left edge at 12.5, right on a column of centres. In the last case the diagonal runs from (50.5,
// 10.5) to (10.5, 50.5), through a centre at each step, so both triangles could claim those
// pixels.
INSTANTIATE_TEST_SUITE_P(Angles, SharedEdgeTest,
                         ::testing::Values(TurnedQuad{"upright", 0, 32, 32}, TurnedQuad{"upright_half_pixel", 0, 32.5f, 32.5f},
                                           TurnedQuad{"turned_30", 30, 32, 32}, TurnedQuad{"turned_45", 45, 31.3f, 32.7f},
                                           TurnedQuad{"turned_90", 90, 32, 32}, TurnedQuad{"turned_200", 200, 32.2f, 31.9f},
                                           TurnedQuad{"diagonal_on_centres", 0, 30.5f, 30.5f, 20, 20}),
                         [](const ::testing::TestParamInfo<TurnedQuad>& info) { return std::string(info.param.name); });

// A 2x2 picture: red, green on top; blue, white below.
class PictureTest : public ::testing::Test {
protected:
    std::vector<uint8_t> texels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Points into texels, which must stay declared first. The last number is the row pitch: 2
    // texels of 4 bytes.
    eng::TexelBuffer picture{texels.data(), 2, 2, 8};
};

// Coordinates count texels, so 0 to 2 spans the whole 2x2 picture, and swapping the two ends
// mirrors it.
struct Mapping {
    const char* name;
    float u0, u1, v0, v1;  // u at the left and right edge, v at the top and bottom edge
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

TEST_F(PictureTest, TexelsLandWhereTheCoordinatesSay) {
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    const Mapping cases[] = {
        {"straight", 0, 2, 0, 2, red, green, blue, white},
        {"mirrored", 2, 0, 0, 2, green, red, white, blue},
        {"upside_down", 0, 2, 2, 0, blue, white, red, green},
        {"both", 2, 0, 2, 0, white, blue, green, red},
    };
    for (const Mapping& m : cases) {
        Canvas canvas(20, 20);
        eng::SoftRasterizer r(canvas.buffer());
        r.clear(Color4B(0, 0, 0, 255));
        // Going from 0 to 2 over 20 pixels, pixel 5 samples at 5.5 / 10 = 0.55, which is texel 0,
        // and pixel 15 at 1.55, texel 1. Pixel 19 samples at 1.95, still short of the end value 2,
        // which no texel has.
        const RasterVertex quad[4] = {corner(0, 0, Color4B(), m.u0, m.v0), corner(20, 0, Color4B(), m.u1, m.v0),
                                      corner(0, 20, Color4B(), m.u0, m.v1), corner(20, 20, Color4B(), m.u1, m.v1)};
        drawQuad(r, &picture, quad, BlendMode::NORMAL);
        EXPECT_EQ(canvas.at(5, 5), m.topLeft) << m.name;
        EXPECT_EQ(canvas.at(15, 5), m.topRight) << m.name;
        EXPECT_EQ(canvas.at(5, 15), m.bottomLeft) << m.name;
        EXPECT_EQ(canvas.at(15, 15), m.bottomRight) << m.name;
        // Edge pixels sample inside the picture, not past it.
        EXPECT_EQ(canvas.at(0, 0), m.topLeft) << m.name;
        EXPECT_EQ(canvas.at(19, 19), m.bottomRight) << m.name;
    }
}

// The canvas is cleared to below, the red texel is drawn over it with tint, and want is the
// resulting pixel.
struct BlendCase {
    const char* name;
    BlendMode blend;
    Color4B tint;
    Color4B below;
    Color4B want;
};

TEST_F(PictureTest, TintAndBlendMixWithWhatIsBelow) {
    // In half_mixes red is 255 * 128 / 255 = 128 and blue keeps 200 * 127 / 255, about 100. In
    // additive_adds red would reach 355 and stops at 255, while green keeps its 50 because the red
    // texel adds none.
    const BlendCase cases[] = {
        {"opaque_covers", BlendMode::NORMAL, Color4B(255, 255, 255, 255), Color4B(10, 20, 30, 255), Color4B(255, 0, 0, 255)},
        {"half_mixes", BlendMode::NORMAL, Color4B(255, 255, 255, 128), Color4B(0, 0, 200, 255), Color4B(128, 0, 100, 255)},
        {"tint_darkens", BlendMode::NORMAL, Color4B(128, 255, 255, 255), Color4B(0, 0, 0, 255), Color4B(128, 0, 0, 255)},
        {"additive_adds", BlendMode::ADDITIVE, Color4B(255, 255, 255, 255), Color4B(100, 50, 0, 255), Color4B(255, 50, 0, 255)},
        {"additive_half", BlendMode::ADDITIVE, Color4B(255, 255, 255, 128), Color4B(0, 50, 0, 255), Color4B(128, 50, 0, 255)},
        {"clear_draws_nothing", BlendMode::NORMAL, Color4B(255, 255, 255, 0), Color4B(1, 2, 3, 255), Color4B(1, 2, 3, 255)},
    };
    for (const BlendCase& c : cases) {
        Canvas canvas(8, 8);
        eng::SoftRasterizer r(canvas.buffer());
        r.clear(c.below);
        // Only the red texel: the whole square samples (0, 0).
        const RasterVertex quad[4] = {corner(0, 0, c.tint, 0.1f, 0.1f), corner(8, 0, c.tint, 0.9f, 0.1f),
                                      corner(0, 8, c.tint, 0.1f, 0.9f), corner(8, 8, c.tint, 0.9f, 0.9f)};
        drawQuad(r, &picture, quad, c.blend);
        const Color4B got = canvas.at(4, 4);
        // One level of slack covers rounding, such as 99.6 in half_mixes; alpha has to match
        // exactly.
        EXPECT_NEAR(got.r, c.want.r, 1) << c.name;
        EXPECT_NEAR(got.g, c.want.g, 1) << c.name;
        EXPECT_NEAR(got.b, c.want.b, 1) << c.name;
        EXPECT_EQ(got.a, c.want.a) << c.name;
    }
}

TEST(SoftRasterizerTest, CornerColoursBlendAcross) {
    Canvas canvas(40, 40);
    eng::SoftRasterizer r(canvas.buffer());
    r.clear(Color4B(0, 0, 0, 255));
    const Color4B black(0, 0, 0, 255), red(255, 0, 0, 255);
    const RasterVertex quad[4] = {corner(0, 0, black), corner(40, 0, red), corner(0, 40, black), corner(40, 40, red)};
    drawQuad(r, nullptr, quad, BlendMode::NORMAL);
    EXPECT_LT(canvas.at(2, 20).r, 20);
    // Sampled at the pixel centre: 20.5 / 40 * 255 is about 131. By the same sum, column 2 gives
    // about 16 and column 38 about 245.
    EXPECT_NEAR(canvas.at(20, 20).r, 131, 4);
    EXPECT_GT(canvas.at(38, 20).r, 235);
}

TEST(SoftRasterizerTest, ShapesOutsideOrBrokenStayInsideTheCanvas) {
    Canvas canvas(16, 16);
    eng::SoftRasterizer r(canvas.buffer());
    r.clear(Color4B(0, 0, 0, 255));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Color4B white(255, 255, 255, 255);
    // Far larger than the canvas: fills it, and nothing past the rows.
    r.drawTriangle(nullptr, corner(-1000, -1000), corner(3000, -1000), corner(-1000, 3000), BlendMode::NORMAL);
    EXPECT_EQ(canvas.at(15, 15), white);
    EXPECT_EQ(canvas.at(0, 0), white);
    r.clear(Color4B(0, 0, 0, 255));
    // NaN fails ordered comparisons, and converting 1e30 to int is undefined in C++, so neither
    // may reach the pixel loops as an index. The third triangle lies wholly outside the 16x16
    // canvas, and the last has its corners on one line and so no area. All four must leave the
    // canvas black.
    r.drawTriangle(nullptr, corner(nan, 0), corner(10, 0), corner(0, 10), BlendMode::NORMAL);
    r.drawTriangle(nullptr, corner(1e30f, 0), corner(10, 0), corner(0, 10), BlendMode::NORMAL);
    r.drawTriangle(nullptr, corner(20, 20), corner(40, 20), corner(20, 40), BlendMode::NORMAL);
    r.drawTriangle(nullptr, corner(0, 0), corner(10, 10), corner(5, 5), BlendMode::NORMAL);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) ASSERT_EQ(canvas.at(x, y), Color4B(0, 0, 0, 255)) << x << "," << y;
    }
    // Checked last, so it covers the oversized triangle as well as the broken ones.
    EXPECT_TRUE(canvas.guardIntact());
}

}  // namespace
