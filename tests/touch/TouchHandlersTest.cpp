/*
 * Calls the layer's touch handlers directly and checks how fingers turn into left and right
 * counts, warrior states and attack windows. Fingers makes the touches and passes them to the
 * handlers, while TouchHandlers reads the results back from the layer. The screen is 480 points
 * wide, so the centre line is at x 240, and a finger in the strip around it counts for both sides.
 * The counts must return to 0 once the fingers are gone, whether they were lifted or cancelled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "eng/input/Touch.h"
#include "eng/schedule/Selector.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "support/WarriorLayerFixture.h"
#include "warrior/CatSpriteManager.h"
#include "support/CaseNames.h"

namespace {

// Fingers held on the layer, delivered to its handlers the way the listener delivers them.
class Fingers {
public:
    explicit Fingers(GameControl* layer) : _layer(layer) {}

    eng::Touch* down(int id, float x) {
        // The list holds a reference to each touch, so the plain pointer handed back stays good
        // for later calls even when the list grows and moves its entries.
        _touches.emplace_back(eng::Touch::create(id, eng::Vec2(x, 300)));
        eng::Touch* touch = _touches.back().get();
        _layer->onTouchesBegan({touch}, nullptr);
        return touch;
    }
    void move(eng::Touch* touch, float x) {
        // The touch moves before the handler is called, because the handler learns the new
        // position from the touch alone.
        touch->moveTo(eng::Vec2(x, 300));
        _layer->onTouchesMoved({touch}, nullptr);
    }
    void up(eng::Touch* touch) { _layer->onTouchesEnded({touch}, nullptr); }
    void cancel(const std::vector<eng::Touch*>& touches) { _layer->onTouchesCancelled(touches, nullptr); }

private:
    GameControl* _layer;
    std::vector<eng::RefPtr<eng::Touch>> _touches;
};

class TouchHandlers : public WarriorLayerTest {
protected:
    void SetUp() override { startLayer(); }

    uint16_t left() const { return layer->_leftTouchCount; }
    uint16_t right() const { return layer->_rightTouchCount; }
    CatSpriteState state(WarriorIndex w) const { return layer->_catState[w]; }
};

// `strip` is the width of the shared centre strip in points, and the two flags say which warriors
// a finger at `x` should command.
struct SideCase {
    const char* name;
    uint32_t strip;
    float x;
    bool wushi, niuzai;
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

class FingerSide : public TouchHandlers, public ::testing::WithParamInterface<SideCase> {};

TEST_P(FingerSide, CommandsTheWarriorsOfItsSideUntilItLifts) {
    const SideCase& c = GetParam();
    // The width has to be in place before the finger lands. A strip of 40 on a 480 point screen
    // reaches from 220 to 260, so x 250 raises both counts and sets both warriors attacking.
    ParamOverride<uint32_t> strip(uTestPubAreaRange, c.strip);
    Fingers fingers(layer);
    eng::Touch* touch = fingers.down(1, c.x);
    EXPECT_EQ(left(), c.wushi ? 1 : 0);
    EXPECT_EQ(right(), c.niuzai ? 1 : 0);
    EXPECT_EQ(state(WARRIOR_WUSHI), c.wushi ? CAT_STATE_ACT : CAT_STATE_IDLE);
    EXPECT_EQ(state(WARRIOR_NIUZAI), c.niuzai ? CAT_STATE_ACT : CAT_STATE_IDLE);
    EXPECT_EQ(layer->_attackInfo[WARRIOR_WUSHI]->_isOpen, c.wushi);
    EXPECT_EQ(layer->_attackInfo[WARRIOR_NIUZAI]->_isOpen, c.niuzai);

    fingers.up(touch);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(right(), 0);
    EXPECT_EQ(state(WARRIOR_WUSHI), CAT_STATE_IDLE);
    EXPECT_EQ(state(WARRIOR_NIUZAI), CAT_STATE_IDLE);
}

// The case names become part of the test names, which is why they hold only letters.
INSTANTIATE_TEST_SUITE_P(
    Sides, FingerSide,
    ::testing::Values(SideCase{"LeftHalf", 40, 100, true, false}, SideCase{"RightHalf", 40, 400, false, true},
                      // Without a strip the centre line belongs to the left.
                      SideCase{"CentreLineWithoutAStrip", 0, 240, true, false},
                      SideCase{"RightOfTheCentreWithoutAStrip", 0, 241, false, true},
                      SideCase{"InsideTheStrip", 40, 250, true, true}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

TEST_F(TouchHandlers, SlidingIntoTheStripAndBackMovesOnlyTheRightCount) {
    ParamOverride<uint32_t> strip(uTestPubAreaRange, 40);
    Fingers fingers(layer);
    eng::Touch* touch = fingers.down(1, 100);
    // Taken after the finger has landed on the left, so a later difference could come only from
    // the slides.
    const uint32_t attacks = layer->_attackInfo[WARRIOR_NIUZAI]->_attackCount;

    // x 240 lies inside the strip, which counts for the left as well as the right. The left count
    // therefore stays at 1 in both directions, and only the right one goes to 1 and back to 0.
    fingers.move(touch, 240);
    EXPECT_EQ(left(), 1);
    EXPECT_EQ(right(), 1);
    EXPECT_EQ(state(WARRIOR_NIUZAI), CAT_STATE_ACT);

    fingers.move(touch, 100);
    EXPECT_EQ(left(), 1);
    EXPECT_EQ(right(), 0);
    EXPECT_EQ(state(WARRIOR_NIUZAI), CAT_STATE_IDLE);
    // Sliding starts no attack window.
    EXPECT_EQ(layer->_attackInfo[WARRIOR_NIUZAI]->_attackCount, attacks);
}

TEST_F(TouchHandlers, SlidingAcrossHandsTheAttackOver) {
    Fingers fingers(layer);
    eng::Touch* touch = fingers.down(1, 100);
    // One move event does both halves of the change: the left count loses the finger and the right
    // count gains it, so it is never left counted on both sides.
    fingers.move(touch, 400);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(right(), 1);
    EXPECT_EQ(state(WARRIOR_WUSHI), CAT_STATE_IDLE);
    EXPECT_EQ(state(WARRIOR_NIUZAI), CAT_STATE_ACT);
}

TEST_F(TouchHandlers, TwoFingersOnOneSideKeepItHeldUntilBothLift) {
    Fingers fingers(layer);
    eng::Touch* first = fingers.down(1, 50);
    eng::Touch* second = fingers.down(2, 150);
    EXPECT_EQ(left(), 2);
    // The left count goes 2, 1, 0, and the warrior may turn idle only on the last step. Turning
    // idle on the first lift would stop an attack that the second finger still holds.
    fingers.up(first);
    EXPECT_EQ(state(WARRIOR_WUSHI), CAT_STATE_ACT);
    fingers.up(second);
    EXPECT_EQ(state(WARRIOR_WUSHI), CAT_STATE_IDLE);
}

// `line` is the exact log text expected when a finger at `x` is lifted without having landed.
struct RefusedCase {
    float x;
    const char* line;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << "finger at x " << c.x;
}

class RefusedSubtraction : public TouchHandlers, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSubtraction, AtZeroLeavesTheCountAndLogs) {
    // This finger never went down, so both counts are still 0 when it is lifted. They are unsigned
    // 16-bit numbers, and taking 1 from 0 would wrap to 65535 and keep the side held.
    eng::RefPtr<eng::Touch> stray(eng::Touch::create(9, eng::Vec2(GetParam().x, 300)));
    layer->onTouchesEnded({stray.get()}, nullptr);
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(right(), 0);
    EXPECT_TRUE(logged(GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(Sides, RefusedSubtraction,
                         ::testing::Values(RefusedCase{100, "error left touch count!"},
                                           RefusedCase{400, "error right touch count!"}),
                         PrintedCaseName());

TEST_F(TouchHandlers, ACancelledFingerIsLiftedLikeAnEndedOne) {
    ParamOverride<uint32_t> strip(uTestPubAreaRange, 40);
    Fingers fingers(layer);
    eng::Touch* a = fingers.down(1, 100);
    eng::Touch* b = fingers.down(2, 400);
    eng::Touch* c = fingers.down(3, 250);
    // Each side has one finger of its own plus the one in the strip, which makes 2 and 2. The
    // single cancel call below must therefore take the strip finger off both counts.
    ASSERT_EQ(left(), 2);
    ASSERT_EQ(right(), 2);

    fingers.cancel({a, b, c});
    EXPECT_EQ(left(), 0);
    EXPECT_EQ(right(), 0);
    EXPECT_EQ(state(WARRIOR_WUSHI), CAT_STATE_IDLE);
    EXPECT_EQ(state(WARRIOR_NIUZAI), CAT_STATE_IDLE);
}

// `acts` tells whether the warrior may attack at tutorial step `step`; the finger is counted
// either way.
struct TutorialCase {
    uint32_t step;
    bool acts;
};

void PrintTo(const TutorialCase& c, std::ostream* os) {
    *os << "step " << c.step << (c.acts ? " acts" : " waits");
}

class TutorialTouch : public TouchHandlers, public ::testing::WithParamInterface<TutorialCase> {
protected:
    void TearDown() override {
        // The tutorial object was obtained for this test's layer, so it is released before the
        // base class resets the process state.
        GameCourse::releaseInstance();
        TouchHandlers::TearDown();
    }
};

TEST_P(TutorialTouch, CountsTheFingerButLetsTheWarriorActOnlyOutsideTheFailMessage) {
    // Set after SetUp, because startLayer turns this flag off and would undo an earlier change.
    GameControl::_isFirstRun = true;
    GameCourse::getInstance(layer)->setCourseStep(GetParam().step);
    Fingers fingers(layer);
    fingers.down(1, 100);
    // The count rises even at the steps where the warrior waits, so that lifting the finger later
    // has something to subtract.
    EXPECT_EQ(left(), 1);
    EXPECT_EQ(state(WARRIOR_WUSHI), GetParam().acts ? CAT_STATE_ACT : CAT_STATE_IDLE) << "step " << GetParam().step;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialTouch,
    ::testing::Values(TutorialCase{COURSE_STEP_AVOID_FAIL, false}, TutorialCase{COURSE_STEP_SPARE_14, false},
                      TutorialCase{COURSE_STEP_SPARE_16, false}, TutorialCase{COURSE_STEP_SPARE_APPLE, true},
                      TutorialCase{COURSE_STEP_SPARE_18, false}, TutorialCase{COURSE_STEP_AVOID_LEFT, true},
                      TutorialCase{COURSE_STEP_PERIOD_OVER, true}),
    PrintedCaseName());

TEST_F(TouchHandlers, ADeadWarriorIgnoresTouches) {
    // The warrior dies before the finger lands. Landing would normally switch the state to
    // attacking and lifting would switch it to idle, and either one would bring a dead warrior
    // back.
    CatSpriteManager::getInstance()->changeCatState(layer, WARRIOR_WUSHI, CAT_STATE_DIE);
    Fingers fingers(layer);
    eng::Touch* touch = fingers.down(1, 100);
    EXPECT_EQ(state(WARRIOR_WUSHI), CAT_STATE_DIE);
    fingers.up(touch);
    EXPECT_EQ(state(WARRIOR_WUSHI), CAT_STATE_DIE);
}

}  // namespace
