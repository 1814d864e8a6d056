// A renderer that repaints only the rows a frame changes must leave the bytes a full repaint makes,
// frame after frame, and must leave the rows that stand still alone.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ProcessReset.h"
#include "common/GameEnums.h"
#include "eng/app/Director.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/render/FrameDamage.h"
#include "eng/render/SdlRenderer.h"
#include "eng/render/Texture2D.h"
#include "support/HeadlessRunFixture.h"

namespace {

using eng::BlendMode;
using eng::Color4B;
using eng::RowBand;

// Copies the frame row by row and takes only the visible four bytes per pixel. The pitch can be
// larger than that, and padding bytes would make equal pictures compare as different.
std::vector<uint8_t> bytesOf(eng::SdlRenderer& renderer) {
    std::vector<uint8_t> bytes;
    renderer.readFrame([&](const uint8_t* pixels, int pitch) {
        const size_t row = static_cast<size_t>(renderer.getOutputWidth()) * 4;
        for (int y = 0; y < renderer.getOutputHeight(); ++y) {
            bytes.insert(bytes.end(), pixels + static_cast<size_t>(y) * pitch, pixels + y * pitch + row);
        }
    });
    return bytes;
}

// The first row where two frames differ, or -1.
int firstDifferentRow(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    // Frames of different sizes cannot be compared row by row, so they are reported as differing
    // from row 0.
    if (a.size() != b.size()) return 0;
    const size_t row = static_cast<size_t>(width) * 4;
    for (size_t i = 0; i < a.size(); ++i) {
        // Dividing the byte index by the bytes in a row gives the row. At a width of 160 a row is
        // 640 bytes, so byte 1300 lies in row 2.
        if (a[i] != b[i]) return static_cast<int>(i / row);
    }
    return -1;
}

// A rectangle, or with `slant` a parallelogram, in output pixels (no view: y grows upwards).
struct Quad {
    int texture;  // index into the test's textures; -1 for flat colour
    float x, y, w, h;
    Color4B color = Color4B(255, 255, 255, 255);
    BlendMode blend = BlendMode::NORMAL;
    float slant = 0;
};

// One step of the sequence. Quads are drawn in list order, so a later one covers an earlier one,
// and the text names the change from the step before.
struct Frame {
    const char* what;
    Color4B clear;
    std::vector<Quad> quads;
};

const Color4B kSky(40, 90, 200, 255);
const Quad kGround{-1, 0, 0, 160, 40, Color4B(30, 160, 60, 255)};
// The half-pixel x keeps the vertical edges off the pixel grid, so the tests also cover positions
// that are not whole pixels.
const Quad kCat{0, 20.5f, 30, 48, 48};
// Partly transparent, so painting it again over a row that was not cleared first would change the
// bytes.
const Quad kCloud{1, 70, 100, 64, 32, Color4B(255, 255, 255, 200)};

// The quad is taken by value, so the shared constants stay as they are. The same holds for the
// helpers below.
Quad moved(Quad q, float dx, float dy) {
    q.x += dx;
    q.y += dy;
    return q;
}

// The blend mode is set as well, so leaving the argument out returns the quad to normal blending.
Quad with(Quad q, Color4B color, BlendMode blend = BlendMode::NORMAL) {
    q.color = color;
    q.blend = blend;
    return q;
}

Quad textured(Quad q, int texture) {
    q.texture = texture;
    return q;
}

Quad slanted(Quad q, float slant) {
    q.slant = slant;
    return q;
}

// Every way one frame can differ from the one before.
const std::vector<Frame> kFrames = {
    {"first frame", kSky, {kGround, kCat, kCloud}},
    {"nothing changed", kSky, {kGround, kCat, kCloud}},
    {"a sprite moved by a fraction of a pixel", kSky, {kGround, moved(kCat, 0.3f, 0.45f), kCloud}},
    {"a sprite moved over another", kSky, {kGround, moved(kCat, 0.3f, 0.45f), moved(kCloud, -40, -70)}},
    {"a sprite removed", kSky, {kGround, moved(kCat, 0.3f, 0.45f)}},
    {"a sprite added on top", kSky, {kGround, moved(kCat, 0.3f, 0.45f), kCloud}},
    {"the two sprites swapped order", kSky, {kGround, kCloud, moved(kCat, 0.3f, 0.45f)}},
    {"a sprite's picture changed", kSky, {kGround, textured(kCloud, 0), moved(kCat, 0.3f, 0.45f)}},
    {"a sprite's colour changed", kSky, {kGround, kCloud, with(kCat, Color4B(255, 120, 120, 180))}},
    {"a sprite turned additive", kSky, {kGround, with(kCloud, kCloud.color, BlendMode::ADDITIVE), kCat}},
    {"a slanted sprite", kSky, {kGround, slanted(kCloud, 7.25f), kCat}},
    {"the clear colour changed", Color4B(0, 0, 0, 255), {with(kGround, Color4B(30, 160, 60, 128)), kCat}},
    {"sprites out over the top and bottom edges", Color4B(0, 0, 0, 255),
     {with(kGround, Color4B(30, 160, 60, 128)), moved(kCat, 0, -40), moved(kCloud, 0, 90)}},
    {"a sprite left, another came", Color4B(0, 0, 0, 255), {with(kGround, Color4B(30, 160, 60, 128)), kCloud}},
    {"an empty frame", kSky, {}},
    {"everything back", kSky, {kGround, kCat, kCloud}},
};

// Holds the two textures that the quads refer to by index and turns a Frame into draw calls. Each
// texture is retained on loading and released in TearDown, so it lasts for the whole test.
class RepaintedRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        for (const char* name : {"quadrants.png", "atlas.png"}) {
            eng::Texture2D* texture = eng::Texture2D::createWithFile(std::string(MELONADE_TEST_DATA) + "/render/" + name);
            ASSERT_NE(texture, nullptr) << name;
            texture->retain();
            // Loading order sets the index: 0 is quadrants.png and 1 is atlas.png.
            textures.push_back(texture);
        }
    }
    void TearDown() override {
        // The test's own references are given up first, before the pool and the director are
        // cleared.
        for (eng::Texture2D* texture : textures) texture->release();
        eng::AutoreleasePool::getInstance().clear();
        eng::Director::reset();
    }

    void draw(eng::SdlRenderer& renderer, const Frame& frame) const {
        renderer.beginFrame(frame.clear, eng::FrameMapping());
        for (const Quad& q : frame.quads) {
            // A negative index means flat colour, which the renderer is given as a null texture.
            const eng::Texture2D* texture = q.texture >= 0 ? textures[q.texture] : nullptr;
            // The corners run from bottom left round to top left. Positions grow upwards while v
            // grows downwards, so the bottom corners have v = 1. The slant is added only to the
            // top two corners, which turns the rectangle into a parallelogram.
            const eng::Vertex corners[4] = {{{q.x, q.y}, q.color, {0, 1}},
                                            {{q.x + q.w, q.y}, q.color, {1, 1}},
                                            {{q.x + q.w + q.slant, q.y + q.h}, q.color, {1, 0}},
                                            {{q.x + q.slant, q.y + q.h}, q.color, {0, 0}}};
            // Two triangles that share the diagonal from corner 0 to corner 2.
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            renderer.drawTriangles(texture, corners, 4, indices, 6, q.blend);
        }
        renderer.endFrame();
    }

    std::vector<eng::Texture2D*> textures;
};

// Draws the same sequence into two renderers, one of them keeping damage, and compares the bytes
// after each step. The tracked renderer is never restarted, so each step builds on the rows left
// by the one before, and the order of kFrames is part of the test.
TEST_F(RepaintedRowsTest, EveryFrameHasTheBytesOfAFullRepaint) {
    auto whole = eng::SdlRenderer::createOffscreen(160, 120);
    auto tracked = eng::SdlRenderer::createOffscreen(160, 120);
    ASSERT_TRUE(whole && tracked);
    tracked->setKeepDamage(true);
    for (const Frame& frame : kFrames) {
        draw(*whole, frame);
        draw(*tracked, frame);
        EXPECT_EQ(firstDifferentRow(bytesOf(*whole), bytesOf(*tracked), 160), -1) << frame.what;
    }
}

// Two frames of triangles, the second compared with the first: the rows to paint again.
std::vector<RowBand> damageBetween(const std::vector<eng::PaintedTriangle>& before,
                                   const std::vector<eng::PaintedTriangle>& after) {
    eng::FrameDamage damage;
    // Both frames use the same height and clear colour, so a difference can come only from the
    // triangles.
    for (const auto* frame : {&before, &after}) {
        damage.beginFrame(200, Color4B(0, 0, 0, 255));
        for (const eng::PaintedTriangle& t : *frame) damage.add(t);
        damage.endFrame();
    }
    // Empties the rows gathered so far, so that the later check sees only what the repeated frame
    // adds.
    damage.takeUnshown();
    damage.beginFrame(200, Color4B(0, 0, 0, 255));
    for (const eng::PaintedTriangle& t : after) damage.add(t);
    // The second frame is drawn again unchanged, which must add no rows to paint and none to show.
    const std::vector<RowBand> none = damage.endFrame();
    EXPECT_TRUE(none.empty()) << "a frame equal to the last one paints nothing";
    EXPECT_TRUE(damage.takeUnshown().empty());

    // Goes back to the first frame and then on to the second, so the returned rows belong to that
    // one change and follow an already settled history.
    damage.beginFrame(200, Color4B(0, 0, 0, 255));
    for (const eng::PaintedTriangle& t : before) damage.add(t);
    damage.endFrame();
    damage.takeUnshown();
    damage.beginFrame(200, Color4B(0, 0, 0, 255));
    for (const eng::PaintedTriangle& t : after) damage.add(t);
    return damage.endFrame();
}

// The triangle has a flat edge at `top` and its point at `bottom`. The x positions are fixed, so
// only the rows and the texture number can differ between two of them.
eng::PaintedTriangle triangleAcross(float top, float bottom, uint64_t texture = 1) {
    eng::PaintedTriangle t;
    t.texture = texture;
    t.corners[0].x = 10;
    t.corners[0].y = top;
    t.corners[1].x = 50;
    t.corners[1].y = top;
    t.corners[2].x = 30;
    t.corners[2].y = bottom;
    return t;
}

// One change between two lists of triangles, with the rows it must cost. An empty list of rows
// means that nothing may be painted.
struct DamageCase {
    const char* what;
    std::vector<eng::PaintedTriangle> before, after;
    std::vector<std::pair<int, int>> rows;  // spans to paint again, first and last row
};

TEST(FrameDamageTest, OnlyTheRowsOfChangedTrianglesArePaintedAgain) {
    // Covers the whole height and stays the same in each case. If it were wrongly counted as
    // changed, all 200 rows would come back.
    const eng::PaintedTriangle background = triangleAcross(0, 199, 7);
    // Expected spans cover the old and the new place, from one row above the top to the bottom
    // rounded up. A move from 20-30 to 22-32 gives rows 19 to 32, and 100.5-110.5 gives 99 to 111.
    // Triangles wholly outside cost nothing, while a coordinate that is not a number costs the
    // whole frame.
    const std::vector<DamageCase> cases = {
        {"one moved", {background, triangleAcross(20, 30)}, {background, triangleAcross(22, 32)}, {{19, 32}}},
        {"one of two far apart moved",
         {background, triangleAcross(20, 30), triangleAcross(150, 160)},
         {background, triangleAcross(20, 30), triangleAcross(151, 161)},
         {{149, 161}}},
        {"two far apart moved",
         {background, triangleAcross(20, 30), triangleAcross(150, 160)},
         {background, triangleAcross(21, 31), triangleAcross(151, 161)},
         {{19, 31}, {149, 161}}},
        {"one added", {background}, {background, triangleAcross(100.5f, 110.5f)}, {{99, 111}}},
        {"one removed in the middle",
         {background, triangleAcross(20, 30), triangleAcross(60, 70), triangleAcross(150, 160)},
         {background, triangleAcross(20, 30), triangleAcross(150, 160)},
         {{59, 70}}},
        {"picture changed", {background, triangleAcross(40, 50, 1)}, {background, triangleAcross(40, 50, 2)}, {{39, 50}}},
        {"out of the frame", {background, triangleAcross(-50, -10)}, {background, triangleAcross(-60, -20)}, {}},
        {"far beyond the frame", {background, triangleAcross(1e30f, 2e30f)}, {background, triangleAcross(-2e30f, -1e30f)}, {}},
        {"all over the frame", {background}, {background, triangleAcross(-1e30f, 1e30f)}, {{0, 199}}},
        {"not a number", {background}, {background, triangleAcross(std::nanf(""), 20)}, {{0, 199}}},
    };
    for (const DamageCase& c : cases) {
        std::vector<std::pair<int, int>> got;
        // Bands become plain pairs so that they can be compared with the expected list directly.
        for (const RowBand& rows : damageBetween(c.before, c.after)) got.emplace_back(rows.first, rows.last);
        EXPECT_EQ(got, c.rows) << c.what;
    }
}

// The game's own screens, frame by frame: the title's idle animation and a bot's game.
class GameFramesTest : public HeadlessRunFixture {
protected:
    void SetUp() override {
        resetProcessState();
        useFreshSaveDir("frame_damage");
    }
    void TearDown() override {
        // The run is destroyed before the process state is reset, so that it is not left standing
        // on state that has been cleared.
        run.reset();
        resetProcessState();
    }

    // Plays a run and draws each of its frames into both renderers, comparing the bytes. An
    // assertion that fails here leaves only this helper.
    void expectRepaintsMatch(harness::RunOptions options, unsigned frames) {
        // The run's frame size has to match the two renderers made below.
        options.frameSize = eng::Size(240, 400);
        startRun(std::move(options));
        auto whole = eng::SdlRenderer::createOffscreen(240, 400);
        auto tracked = eng::SdlRenderer::createOffscreen(240, 400);
        ASSERT_TRUE(whole && tracked);
        tracked->setKeepDamage(true);
        eng::Director& director = eng::Director::getInstance();
        int differing = 0;
        // Stops after three differing frames, since one lasting error would otherwise be reported
        // for each frame that follows.
        for (unsigned frame = 0; frame < frames && differing < 3; ++frame) {
            // The game advances once and is then drawn twice, so both renderers show the same
            // moment and any difference comes from the painting.
            ASSERT_EQ(run->runFrames(1), 1u);
            for (eng::SdlRenderer* renderer : {whole.get(), tracked.get()}) {
                director.drawScene(*renderer);
            }
            const int row = firstDifferentRow(bytesOf(*whole), bytesOf(*tracked), 240);
            if (row >= 0) ++differing;
            EXPECT_EQ(row, -1) << "frame " << frame;
        }
    }
};

TEST_F(GameFramesTest, TitleAndAGameLookTheSameRepaintedByRows) {
    expectRepaintsMatch(headlessOptions(3), 150);
    // The first run and its state must be gone before the options for the second are made, so that
    // the arcade game starts fresh.
    run.reset();
    resetProcessState();
    harness::RunOptions game = headlessOptions(5);
    game.mode = GAME_MODE_ARCADE;
    game.bot = harness::BotKind::GREEDY;
    // The bot's game gets more frames than the title, 360 against 150.
    expectRepaintsMatch(game, 360);
}

}  // namespace
