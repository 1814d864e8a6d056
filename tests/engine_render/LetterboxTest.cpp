// The portrait frame keeps its shape in a window of any size; a click lands on the frame pixel
// drawn under it, and a click over a bar on the frame's nearest edge.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "eng/app/Letterbox.h"

namespace {

struct Case {
    const char* name;
    eng::Size window;
    float scale;
    eng::Vec2 offset;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LetterboxTest : public ::testing::TestWithParam<Case> {};

const eng::Size kFrame(450, 800);

TEST_P(LetterboxTest, FitsCentredAndMapsBothWays) {
    const Case& c = GetParam();
    const eng::Letterbox box(kFrame, c.window);
    EXPECT_FLOAT_EQ(box.getScale(), c.scale);
    EXPECT_FLOAT_EQ(box.getOffset().x, c.offset.x);
    EXPECT_FLOAT_EQ(box.getOffset().y, c.offset.y);
    // The picture touches two opposite edges of the window and never leaves it.
    const eng::Size picture = box.getPictureSize();
    EXPECT_TRUE(std::abs(picture.width - c.window.width) < 0.01f || std::abs(picture.height - c.window.height) < 0.01f);
    EXPECT_LE(picture.width, c.window.width + 0.01f);
    EXPECT_LE(picture.height, c.window.height + 0.01f);

    for (const eng::Vec2 p : {eng::Vec2(0, 0), eng::Vec2(225, 400), eng::Vec2(450, 800), eng::Vec2(37.5f, 612)}) {
        const eng::Vec2 back = box.toFrame(box.toWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3) << p.x << "," << p.y;
        EXPECT_NEAR(back.y, p.y, 1e-3) << p.x << "," << p.y;
    }
    // The window's centre is the frame's centre; its corners are over bars or the frame's corners.
    const eng::Vec2 centre = box.toFrame(eng::Vec2(c.window.width / 2, c.window.height / 2));
    EXPECT_NEAR(centre.x, 225, 1e-3);
    EXPECT_NEAR(centre.y, 400, 1e-3);
    EXPECT_EQ(box.toFrame(eng::Vec2(0, 0)), eng::Vec2(0, 0));
    EXPECT_EQ(box.toFrame(eng::Vec2(c.window.width, c.window.height)), eng::Vec2(450, 800));
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest,
                         ::testing::Values(Case{"same_size", eng::Size(450, 800), 1, eng::Vec2(0, 0)},
                                           Case{"twice", eng::Size(900, 1600), 2, eng::Vec2(0, 0)},
                                           Case{"landscape_desktop", eng::Size(1280, 1024), 1.28f, eng::Vec2(352, 0)},
                                           Case{"tall_and_narrow", eng::Size(450, 1000), 1, eng::Vec2(0, 100)},
                                           Case{"small", eng::Size(225, 200), 0.25f, eng::Vec2(56.25f, 0)}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Letterbox, ABarClickGoesToTheNearestEdge) {
    const eng::Letterbox box(kFrame, eng::Size(1280, 1024));
    // Left bar, halfway down: the left edge of the frame, halfway down.
    const eng::Vec2 left = box.toFrame(eng::Vec2(100, 512));
    EXPECT_FLOAT_EQ(left.x, 0);
    EXPECT_FLOAT_EQ(left.y, 400);
    EXPECT_FLOAT_EQ(box.toFrame(eng::Vec2(1270, 10)).x, 450);
}

TEST(Letterbox, AnEmptyWindowChangesNothing) {
    const eng::Letterbox box(kFrame, eng::Size(0, 0));
    EXPECT_FLOAT_EQ(box.getScale(), 1);
    EXPECT_EQ(box.toFrame(eng::Vec2(30, 40)), eng::Vec2(30, 40));
}

}  // namespace
