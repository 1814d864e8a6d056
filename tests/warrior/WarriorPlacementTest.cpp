#include <gtest/gtest.h>

#include <algorithm>

#include "eng/skeleton/SkeletonAnimation.h"
#include "support/WarriorLayerFixture.h"
#include "warrior/CatSpriteManager.h"
#include "support/CaseNames.h"

namespace {

// The fixture warriors are 120 x 160 boxes filled by their body in every pose, drawn at 0.8.
// Expected points are measured from the visible origin.
struct ScreenCase {
    const char* name;
    float frameWidth, frameHeight;
    eng::Vec2 mouth[WARRIOR_COUNT];
    eng::Rect range[WARRIOR_COUNT];
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class WarriorPlacement : public WarriorLayerTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override { startLayer(GetParam().frameWidth, GetParam().frameHeight); }
};

TEST_P(WarriorPlacement, StandsOnTheGroundAtAQuarterAndThreeQuarters) {
    const float ox = layer->_visibleOrigin.x, w = layer->_visibleSize.width;
    const float xs[WARRIOR_COUNT] = {ox + w / 4, ox + 3 * w / 4};
    for (int i = 0; i < WARRIOR_COUNT; ++i) {
        eng::SkeletonAnimation* cat = layer->_catSkeleton[i];
        ASSERT_NE(cat, nullptr) << CatSpriteManager::getWarriorByIndex(static_cast<WarriorIndex>(i));
        EXPECT_FLOAT_EQ(cat->getPositionX(), xs[i]);
        // One factor for both axes, the smaller component of the window scale.
        const float uniform = 0.8f * std::min(layer->_winScale.x, layer->_winScale.y);
        EXPECT_FLOAT_EQ(cat->getScaleX(), uniform);
        EXPECT_FLOAT_EQ(cat->getScaleY(), uniform);
        // The feet are on the ground line, 75 points up.
        EXPECT_NEAR(cat->getBoundingBox().getMinY() - layer->_visibleOrigin.y, 75.0f, 1e-3);
        EXPECT_EQ(cat->getParent(), layer);
        EXPECT_EQ(cat->getLocalZOrder(), 1);
    }
}

TEST_P(WarriorPlacement, MouthPointAndAttackRange) {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    for (int i = 0; i < WARRIOR_COUNT; ++i) {
        const auto warrior = static_cast<WarriorIndex>(i);
        const eng::Vec2 mouth = cats->GetMouthPoint(layer, warrior) - layer->_visibleOrigin;
        EXPECT_NEAR(mouth.x, GetParam().mouth[i].x, 1e-3) << GetParam().name << " warrior " << i;
        EXPECT_NEAR(mouth.y, GetParam().mouth[i].y, 1e-3) << GetParam().name << " warrior " << i;

        const eng::Rect range = cats->getMouthRect(layer, warrior);
        const eng::Rect& expected = GetParam().range[i];
        EXPECT_NEAR(range.origin.x - layer->_visibleOrigin.x, expected.origin.x, 1e-3) << GetParam().name << " warrior " << i;
        EXPECT_NEAR(range.origin.y - layer->_visibleOrigin.y, expected.origin.y, 1e-3) << GetParam().name << " warrior " << i;
        EXPECT_NEAR(range.size.width, expected.size.width, 1e-3) << GetParam().name << " warrior " << i;
        EXPECT_NEAR(range.size.height, expected.size.height, 1e-3) << GetParam().name << " warrior " << i;
    }
    // Each range reaches from the mouth towards the middle of the screen.
    EXPECT_FLOAT_EQ(cats->getMouthRect(layer, WARRIOR_WUSHI).getMinX(), cats->GetMouthPoint(layer, WARRIOR_WUSHI).x);
    EXPECT_FLOAT_EQ(cats->getMouthRect(layer, WARRIOR_NIUZAI).getMaxX(), cats->GetMouthPoint(layer, WARRIOR_NIUZAI).x);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WarriorPlacement,
    ::testing::Values(
        // 480 x 800: window scale (1, 1); the box is 96 x 128 from y 75, the mouth 0.65 up it.
        ScreenCase{"480x800", 480, 800, {{120, 158.2f}, {360, 158.2f}},
                   {{120, 158.2f, 70, 100}, {290, 158.2f, 70, 100}}},
        // 720 x 1280: 450 x 800 visible, window scale (0.9375, 1); the box is 90 x 120, and the
        // reach shrinks on both axes with the cats.
        ScreenCase{"720x1280", 720, 1280, {{112.5f, 153}, {337.5f, 153}},
                   {{112.5f, 153, 65.625f, 93.75f}, {271.875f, 153, 65.625f, 93.75f}}}),
    PrintedCaseName());

TEST(WarriorFiles, PathsFollowTheWarriorName) {
    char json[CatSpriteManager::kPathBufferSize];
    char atlas[CatSpriteManager::kPathBufferSize];
    CatSpriteManager::getJsonFilePath(json, WARRIOR_WUSHI);
    CatSpriteManager::getAltasFilePath(atlas, WARRIOR_NIUZAI);
    EXPECT_STREQ(json, "warrior/wushi/wushi.json");
    EXPECT_STREQ(atlas, "warrior/niuzai/niuzai.atlas");
}

}  // namespace
