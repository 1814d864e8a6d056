// Seeded scenes of every kind of triangle the game sends, drawn by the rasterizer and compared,
// by a hash of every byte, with the images the first straightforward rasterizer made. A faster
// rasterizer must give the same pixels, bit for bit.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "eng/render/SoftRasterizer.h"

namespace {

using eng::BlendMode;
using eng::Color4B;
using eng::RasterVertex;

// Draws from the generator's raw output only, so the scenes are the same with any standard library.
class Dice {
public:
    explicit Dice(uint32_t seed) : _engine(seed) {}
    float real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(_engine() >> 8) / 16777216.0f; }
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(_engine() % n); }
    uint8_t byte() { return static_cast<uint8_t>(_engine() >> 24); }

private:
    std::mt19937 _engine;
};

// A picture with opaque, clear and half-transparent areas and hard edges, like a sprite atlas.
std::vector<uint8_t> makePicture(int width, int height, Dice& dice) {
    std::vector<uint8_t> texels(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &texels[static_cast<std::size_t>((y * width + x) * 4)];
            const int ring = (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2);
            p[0] = static_cast<uint8_t>(x * 255 / width);
            p[1] = static_cast<uint8_t>(y * 255 / height);
            p[2] = dice.byte();
            p[3] = ring > width * height / 5 ? 0 : ring > width * height / 8 ? dice.byte() : 255;
        }
    }
    return texels;
}

Color4B anyColour(Dice& dice) {
    switch (dice.below(4)) {
        case 0: return Color4B(255, 255, 255, 255);
        case 1: return Color4B(dice.byte(), dice.byte(), dice.byte(), 255);
        case 2: return Color4B(255, 255, 255, dice.byte());
        default: return Color4B(dice.byte(), dice.byte(), dice.byte(), dice.byte());
    }
}

struct Scene {
    const char* name;
    uint32_t seed;
    int width, height;
    int shapes;
    uint64_t hash;  // FNV-1a of the canvas bytes, from the reference rasterizer
};

void PrintTo(const Scene& c, std::ostream* os) {
    *os << c.name;
}

// A turned, scaled sprite quad (two triangles sharing a diagonal) or a loose triangle, with a
// texture or flat, one colour or one per corner, normal or additive.
void drawShape(eng::SoftRasterizer& r, const eng::TexelBuffer& picture, int width, int height, Dice& dice) {
    const eng::TexelBuffer* texture = dice.below(5) == 0 ? nullptr : &picture;
    const BlendMode blend = dice.below(3) == 0 ? BlendMode::ADDITIVE : BlendMode::NORMAL;
    const bool perCorner = dice.below(4) == 0;
    const Color4B one = anyColour(dice);
    auto colour = [&] { return perCorner ? anyColour(dice) : one; };
    const float margin = 40;
    if (dice.below(3) == 0) {
        RasterVertex c[3];
        for (RasterVertex& v : c) {
            v = RasterVertex{dice.real(-margin, width + margin), dice.real(-margin, height + margin), colour(),
                             dice.real(-8, picture.width + 8.0f), dice.real(-8, picture.height + 8.0f)};
        }
        r.drawTriangle(texture, c[0], c[1], c[2], blend);
        return;
    }
    const float cx = dice.real(-margin, width + margin), cy = dice.real(-margin, height + margin);
    const float turn = dice.below(2) == 0 ? 0 : dice.real(0, 6.2831853f);
    const float hw = dice.real(0.3f, 60), hh = dice.real(0.3f, 60);
    const float cs = std::cos(turn), sn = std::sin(turn);
    const float u0 = dice.real(0, picture.width / 2.0f), v0 = dice.real(0, picture.height / 2.0f);
    const float u1 = u0 + dice.real(1, picture.width / 2.0f), v1 = v0 + dice.real(1, picture.height / 2.0f);
    auto at = [&](float x, float y, float u, float v) {
        return RasterVertex{cx + x * cs - y * sn, cy + x * sn + y * cs, colour(), u, v};
    };
    const RasterVertex q[4] = {at(-hw, -hh, u0, v1), at(hw, -hh, u1, v1), at(-hw, hh, u0, v0), at(hw, hh, u1, v0)};
    r.drawTriangle(texture, q[0], q[1], q[2], blend);
    r.drawTriangle(texture, q[2], q[1], q[3], blend);
}

uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The scene painted band by band: each band's rasterizer sees every shape and paints its rows only.
std::vector<uint8_t> paintScene(const Scene& scene, const std::vector<eng::RowBand>& bands) {
    std::vector<uint8_t> canvas(static_cast<std::size_t>(scene.width * scene.height * 4));
    const eng::PixelBuffer target{canvas.data(), scene.width, scene.height, scene.width * 4};
    eng::SoftRasterizer(target).clear(Color4B(20, 40, 60, 255));
    for (const eng::RowBand& band : bands) {
        Dice dice(scene.seed);
        const int pw = 37 + static_cast<int>(dice.below(60)), ph = 29 + static_cast<int>(dice.below(60));
        const std::vector<uint8_t> texels = makePicture(pw, ph, dice);
        const eng::TexelBuffer picture{texels.data(), pw, ph, pw * 4};
        eng::SoftRasterizer r(target, band);
        for (int i = 0; i < scene.shapes; ++i) drawShape(r, picture, scene.width, scene.height, dice);
    }
    return canvas;
}

class RasterReferenceTest : public ::testing::TestWithParam<Scene> {};

TEST_P(RasterReferenceTest, SameBytesAsTheReference) {
    const Scene& scene = GetParam();
    const std::vector<uint8_t> canvas = paintScene(scene, {eng::RowBand()});
    EXPECT_EQ(fnv1a(canvas), scene.hash) << std::hex << "got 0x" << fnv1a(canvas);
}

// Uneven bands, one row high, and bands reaching past the canvas.
TEST_P(RasterReferenceTest, BandsTogetherGiveTheSameBytes) {
    const Scene& scene = GetParam();
    const int h = scene.height;
    const std::vector<eng::RowBand> splits[] = {
        {{0, h / 3}, {h / 3 + 1, h / 3 + 1}, {h / 3 + 2, h - 1}},
        {{-5, 0}, {1, h / 2}, {h / 2 + 1, h + 10}},
    };
    for (const auto& bands : splits) {
        const std::vector<uint8_t> canvas = paintScene(scene, bands);
        EXPECT_EQ(fnv1a(canvas), scene.hash) << std::hex << "got 0x" << fnv1a(canvas);
    }
}

// Where the processor has AVX2, turned spans are painted eight pixels at a time; the SSE2
// baseline that other processors (and the browser) use must give the same bytes.
TEST_P(RasterReferenceTest, TheBaselineLanesGiveTheSameBytes) {
    struct Baseline {
        Baseline() { eng::SoftRasterizer::allowWideLanes(false); }
        ~Baseline() { eng::SoftRasterizer::allowWideLanes(true); }
    } baseline;
    ASSERT_FALSE(eng::SoftRasterizer::usesWideLanes());
    const Scene& scene = GetParam();
    const std::vector<uint8_t> canvas = paintScene(scene, {eng::RowBand()});
    EXPECT_EQ(fnv1a(canvas), scene.hash) << std::hex << "got 0x" << fnv1a(canvas);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RasterReferenceTest,
    ::testing::Values(Scene{"sprites_odd_width", 1, 331, 217, 300, 0x2651dcfc15419237ull}, Scene{"many_small", 2, 160, 120, 2000, 0x8292e269bf5a3b0cull},
                      Scene{"portrait", 3, 240, 400, 500, 0x95411d30132bb3c1ull}, Scene{"narrow", 4, 7, 90, 200, 0x3bc89b46bb836a57ull},
                      Scene{"wide_and_low", 5, 509, 13, 300, 0xf82254973a3d3d54ull}),
    [](const ::testing::TestParamInfo<Scene>& info) { return std::string(info.param.name); });

}  // namespace
