/*
 * Checks how a 480 x 800 design is fitted to screens of other shapes, and which picture density is
 * picked for a number of pixels per point. The parameterised fixture installs a view of the case's
 * frame size in the Director singleton and runs the adaptation; the tests then read the results
 * through static getters. Because that state is global, the Director is reset before and after
 * each test that touches it. The density table needs no Director at all.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "app/ResourceDensity.h"
#include "app/ScreenAdaptation.h"
#include "eng/scene/Node.h"
#include "support/CaseNames.h"

namespace {

// One frame and the results expected for it under FIXED_HEIGHT: the visible height stays 800 and
// the width follows the frame's aspect, so 720 x 1280 gives 800 * 720 / 1280 = 450.
struct ScreenCase {
    eng::Size frame;
    eng::Size visible;
    eng::Vec2 winScale;
    // Half the gap between the visible width and the design's 480, positive either way: 450 gives
    // 15 and 600 gives 60.
    eng::Vec2 originOffset;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.frame.width << "x" << c.frame.height;
}

class ScreenAdaptationTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        eng::Director::reset();
        // The view has to be in place before the adaptation runs, since it is what carries the
        // frame size.
        eng::Director::getInstance().setOpenGLView(std::make_unique<eng::GLView>("test", GetParam().frame));
        ScreenAdaptation adaptation;
        adaptation.adaptation(eng::ResolutionPolicy::FIXED_HEIGHT);
        adaptation.setContentScale();
    }
    void TearDown() override { eng::Director::reset(); }
};

TEST_P(ScreenAdaptationTest, VisibleAreaWinScaleAndOffsetFollowTheFrame) {
    const ScreenCase& c = GetParam();
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    EXPECT_FLOAT_EQ(visible.width, c.visible.width);
    EXPECT_FLOAT_EQ(visible.height, c.visible.height);
    EXPECT_FLOAT_EQ(ScreenAdaptation::getWinScale().x, c.winScale.x);
    EXPECT_FLOAT_EQ(ScreenAdaptation::getWinScale().y, c.winScale.y);
    EXPECT_FLOAT_EQ(ScreenAdaptation::getOriginOffset().x, c.originOffset.x);
    EXPECT_FLOAT_EQ(ScreenAdaptation::getOriginOffset().y, c.originOffset.y);
    EXPECT_EQ(ScreenAdaptation::getScale(), eng::Vec2(1, 1));
}

TEST_P(ScreenAdaptationTest, DesignPointsLandAtTheSameFractionOfTheVisibleArea) {
    const eng::Director& director = eng::Director::getInstance();
    const eng::Vec2 origin = director.getVisibleOrigin();
    const eng::Size visible = director.getVisibleSize();
    const struct {
        const char* name;
        eng::Vec2 design;
        eng::Vec2 fraction;
    } points[] = {
        {"bottom left", {0, 0}, {0, 0}},
        {"centre", {240, 400}, {0.5f, 0.5f}},
        {"top right", {480, 800}, {1, 1}},
        {"a quarter in", {120, 600}, {0.25f, 0.75f}},
    };
    for (const auto& p : points) {
        eng::RefPtr<eng::Node> node = eng::Node::create();
        node->setPosition(p.design);
        // For the 720 x 1280 frame, {120, 600} should land 0.25 * 450 = 112.5 to the right of the
        // visible origin and 600 above it.
        const eng::Vec2 placed = ScreenAdaptation::adaptNodePostion(node.get());
        EXPECT_FLOAT_EQ(placed.x, origin.x + visible.width * p.fraction.x) << p.name;
        EXPECT_FLOAT_EQ(placed.y, origin.y + visible.height * p.fraction.y) << p.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ScreenAdaptationTest,
    ::testing::Values(ScreenCase{{720, 1280}, {450, 800}, {0.9375f, 1}, {15, 0}},
                      ScreenCase{{480, 800}, {480, 800}, {1, 1}, {0, 0}},
                      ScreenCase{{1080, 1920}, {450, 800}, {0.9375f, 1}, {15, 0}},
                      ScreenCase{{600, 800}, {600, 800}, {1.25f, 1}, {60, 0}},
                      ScreenCase{{960, 1600}, {480, 800}, {1, 1}, {0, 0}}),
                         PrintedCaseName());

TEST(ScreenAdaptationExact, MatchingAspectLeavesExactZeroOffset) {
    eng::Director::reset();
    // 3:5 at an odd pixel size: the policy maths leaves float noise that must not survive.
    eng::Director::getInstance().setOpenGLView(std::make_unique<eng::GLView>("test", eng::Size(1443, 2405)));
    ScreenAdaptation adaptation;
    adaptation.adaptation(eng::ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(ScreenAdaptation::getOriginOffset().x, 0.0f);
    EXPECT_EQ(ScreenAdaptation::getOriginOffset().y, 0.0f);
    eng::Director::reset();
}

}  // namespace

// The set a screen takes is dense enough that the score at the top of its 1.2 pulse is magnified
// at most 1.5 times (up to the densest set), and a 480 x 800 screen keeps the 1x set.
TEST(ResourceDensity, EachScreenTakesTheLeastSetThatKeepsTextSharp) {
    const struct {
        float pixelsPerPoint;
        int density;
    } cases[] = {{1.0f, 1}, {1.0f + 1e-6f, 1}, {1.25f, 1}, {1.28f, 2}, {1.6f, 2}, {2.4f, 2}, {2.5f, 2},
                 {2.56f, 3}, {2.925f, 3}, {3.165f, 3}, {3.75f, 3}, {4.0f, 4}, {9.0f, 4}, {0.5f, 1}, {0.0f, 1},
                 {-2.0f, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(resourceDensityFor(c.pixelsPerPoint), c.density) << c.pixelsPerPoint;
        // The bound is tight where the set changes: 1.25 * 1.2 / 1 = 1.5 still fits set 1, while
        // 1.28 would give 1.536 and so takes set 2. Set 4 is left out because nothing denser
        // exists to move to. NaN fails the first comparison and is skipped too.
        if (c.pixelsPerPoint >= 1 && c.density < 4) {
            EXPECT_LE(c.pixelsPerPoint * 1.2f / c.density, 1.5f + 1e-4f);
        }
    }
}
