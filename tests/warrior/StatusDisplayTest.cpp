/*
 * Checks where the energy bars, monster bars, their frames and the life icons stand on a real game
 * layer, and when they can be seen. Both fixtures build the layer in SetUp, and a failed assertion
 * there keeps the test body from running, so the bodies use the layer without a null check. Bar
 * placement runs at three frame sizes, the other tests at the default 480 x 800. Nothing steps a
 * frame after SetUp, so each expectation reads what the nodes hold right after the calls.
 */
#include <gtest/gtest.h>

#include "data/GameParams.h"
#include "eng/scene/Sprite.h"
#include "support/WarriorLayerFixture.h"
#include "eng/ui/LoadingBar.h"
#include "support/CaseNames.h"

namespace {

// The frame size is that of the window, while barX is in layer points: a 1080 x 2340 frame shows
// 1080 * 800 / 2340 = 369.2 points across.
struct BarCase {
    const char* name;
    float frameWidth, frameHeight;
    float barX[WARRIOR_COUNT];  // middle of each upright bar, from the visible origin
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BarCase.
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusBars : public WarriorLayerTest, public ::testing::WithParamInterface<BarCase> {
protected:
    void SetUp() override { startLayer(GetParam().frameWidth, GetParam().frameHeight); }
};

TEST_P(StatusBars, StandUprightBesideTheirWarriorsOnTheGround) {
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        eng::Node* pieces[] = {layer->_excetingBarFrame[w], layer->_excetingBar[w], layer->_monstExcetingBar[w]};
        for (eng::Node* piece : pieces) {
            ASSERT_NE(piece, nullptr);
            const eng::Rect box = piece->getBoundingBox();
            EXPECT_NEAR(box.getMidX() - layer->_visibleOrigin.x, GetParam().barX[w], 1e-3)
                << GetParam().name << " warrior " << w;
            EXPECT_NEAR(box.getMinY() - layer->_visibleOrigin.y, 75.0f, 1e-3) << GetParam().name << " warrior " << w;
            // The horizontal pictures are turned upright.
            EXPECT_GT(box.size.height, box.size.width);
            // The expected positions are in layer coordinates, which holds only while the layer is
            // the direct parent.
            EXPECT_EQ(piece->getParent(), layer);
        }
        // Both fills share one place and sort above the frame, so the frame cannot cover them.
        EXPECT_EQ(layer->_excetingBar[w]->getLocalZOrder(), 3);
        EXPECT_EQ(layer->_monstExcetingBar[w]->getLocalZOrder(), 3);
        EXPECT_EQ(layer->_excetingBarFrame[w]->getLocalZOrder(), 2);
        EXPECT_FLOAT_EQ(layer->_excetingBar[w]->getPercent(), 0.0f);
    }
}

// At 480 wide the offset is 70 + 16 + 11 = 97, giving 120 + 97 = 217 and 360 - 97 = 263. At 720
// the scale 0.9375 makes it 90.9375, added to 112.5.
INSTANTIATE_TEST_SUITE_P(Screens, StatusBars,
                         // Past each cat's reach of 70 points and a gap of 16, then half the fixture's
                         // 22-point bar, all at the play field's scale.
                         ::testing::Values(BarCase{"480x800", 480, 800, {217, 263}},
                                           BarCase{"720x1280", 720, 1280, {203.4375f, 246.5625f}},
                                           BarCase{"1080x2340", 1080, 2340, {166.9231f, 202.3077f}}),
                         PrintedCaseName());

class StatusDisplay : public WarriorLayerTest {
protected:
    void SetUp() override { startLayer(); }

    // A null node ends only this helper, not the calling test, so the remaining pieces are still
    // checked.
    void expectVisible(eng::Node* node, bool visible, const char* what) {
        ASSERT_NE(node, nullptr) << what;
        EXPECT_EQ(node->isVisible(), visible) << what;
    }
};

TEST_F(StatusDisplay, NothingShowsUntilAGameShowsIt) {
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        expectVisible(layer->_excetingBar[w], false, "energy bar");
        expectVisible(layer->_monstExcetingBar[w], false, "monster bar");
        expectVisible(layer->_excetingBarFrame[w], false, "frame");
    }
    for (int slot = 0; slot < 3; ++slot) {
        expectVisible(layer->_hpIcons[slot], false, "life");
        expectVisible(layer->_hpLostIcons[slot], false, "lost life");
    }

    // Showing the bars must leave the monster bar hidden.
    layer->showWarriorExcetingBar();
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        expectVisible(layer->_excetingBar[w], true, "energy bar");
        expectVisible(layer->_excetingBarFrame[w], true, "frame");
        expectVisible(layer->_monstExcetingBar[w], false, "monster bar");
    }
    layer->hideWarriorExcetingBar();
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        expectVisible(layer->_excetingBar[w], false, "energy bar");
        expectVisible(layer->_excetingBarFrame[w], false, "frame");
    }
}

TEST_F(StatusDisplay, LifeIconsLineUpFromTheTopRightCorner) {
    const float w = layer->_visibleSize.width, h = layer->_visibleSize.height;
    const float space = static_cast<float>(uMenuItemspace);
    // In from the corner by the safe margin, 3.5 % of the height.
    const float margin = 28.0f;
    for (eng::Sprite* const* icons : {layer->_hpIcons, layer->_hpLostIcons}) {
        const eng::Rect first = icons[0]->getBoundingBox();
        EXPECT_NEAR(first.getMaxX(), layer->_visibleOrigin.x + w - margin, 1e-3);
        EXPECT_NEAR(first.getMaxY(), layer->_visibleOrigin.y + h - margin, 1e-3);
        // Slot 0 is the rightmost and later slots step left, by the icon's height rather than its
        // width plus a quarter of the menu spacing.
        for (int slot = 1; slot < 3; ++slot) {
            const eng::Rect box = icons[slot]->getBoundingBox();
            EXPECT_NEAR(icons[slot - 1]->getPositionX() - icons[slot]->getPositionX(),
                        box.size.height + space / 4, 1e-3);
            EXPECT_FLOAT_EQ(box.getMaxY(), first.getMaxY());
        }
    }
    // Each pair shares one position, so swapping visibility turns a life into a lost one without
    // moving anything.
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(layer->_hpIcons[slot]->getPosition(), layer->_hpLostIcons[slot]->getPosition());
    }
}

}  // namespace
