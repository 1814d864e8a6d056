/*
 * Plays the two bomb-avoiding lessons of the tutorial with injected touches and frames: a player
 * who never touches, one who lifts, one who holds on and one who attacks the bomb. Most tests
 * freeze a lesson with its bomb in flight, then touch or wait, and follow the course step to the
 * outcome. Step, warrior and side belong together: the right lesson goes with WARRIOR_NIUZAI and
 * kRightX, the left one with WARRIOR_WUSHI and kLeftX. The last test leaves the lessons aside and
 * measures the pulse of the warning ring.
 */
#include <algorithm>
#include <cmath>

#include "CourseFixture.h"
#include "common/GameStrings.h"
#include "data/GameArchive.h"
#include "fruit/FruitTally.h"
#include "eng/base/Value.h"
#include "support/CaseNames.h"

namespace {

const char* const kStepPass = "sound/course/stepspass.mp3";
const char* const kCoursePass = "sound/course/coursepass.mp3";
const char* const kExplode = "sound/Bow-deflect-explode.mp3";

class CourseBombTest : public CourseTest {
protected:
    // Into a bomb step and on until its bomb is frozen short of the warrior.
    void freezeOnTheBomb(uint32_t step) {
        jumpTo(step);
        // GoogleTest's ASSERT macros return from the function they stand in, so a helper that uses
        // them has to return void.
        ASSERT_TRUE(runUntil([] { return GameControl::isGamePause(); }));
        ASSERT_EQ(layer->_bombArray->count(), 1u);
    }
    // False when there is no bomb, since firstOf gives null for an empty list. The attack test
    // waits for this overlap before it touches.
    bool bombReaches(WarriorIndex warrior) const {
        const FunnySprite* bomb = firstOf(layer->_bombArray);
        return bomb && bomb->getFruit()->getBoundingBox().intersectsRect(mouthRect(warrior));
    }
};

TEST_F(CourseBombTest, LeftAloneBothBombsPassAndTheFreeGameBegins) {
    // The archive of a first run, whatever an earlier run left in this test's folder.
    GameArchive::getInstance()->setValueByKey(kKeyIsFirstRun, eng::Value(true));
    struct Lesson {
        uint32_t step;
        WarriorIndex target;
        uint32_t next;
        const char* sound;
    };
    for (const Lesson& lesson : {Lesson{COURSE_STEP_AVOID_RIGHT, WARRIOR_NIUZAI, COURSE_STEP_AVOID_LEFT, kStepPass},
                                 Lesson{COURSE_STEP_AVOID_LEFT, WARRIOR_WUSHI, COURSE_STEP_AVOID_EXPLAIN, kCoursePass}}) {
        SCOPED_TRACE(lesson.step);
        // Only the first lesson is jumped to. The second must follow from passing the first, so
        // the order of the table matters.
        if (lesson.step == COURSE_STEP_AVOID_RIGHT) {
            freezeOnTheBomb(lesson.step);
        } else {
            ASSERT_TRUE(runUntil([] { return GameControl::isGamePause(); }));
        }
        EXPECT_EQ(firstOf(layer->_bombArray)->getWarrior(), lesson.target);
        EXPECT_EQ(dialogText(), "Leave your finger");
        ASSERT_TRUE(hasChild(tagAttackRangeYuan));
        EXPECT_EQ(layer->getChildByTag(tagAttackRangeYuan)->getColor(), eng::Color3B(255, 0, 0));
        EXPECT_TRUE(fingerOnScreen());

        // Nobody touches: the single avoid cycle ends by resuming the game.
        ASSERT_TRUE(runUntil([] { return GameControl::isGameRunning(); }));
        EXPECT_FALSE(hasChild(tagAttackRangeYuan));
        EXPECT_FALSE(fingerOnScreen());

        // Resuming alone does not pass the lesson, so frames run on until the step changes; the
        // pass sound must then have been heard exactly once.
        ASSERT_TRUE(runUntil([&] { return courseStep() == lesson.next; }));
        EXPECT_EQ(timesHeard(lesson.sound), 1);
        EXPECT_EQ(catState(lesson.target), CAT_STATE_IDLE);
        EXPECT_EQ(dialogText(), "");
    }
    // The text of the explain step appears one frame after the step is entered; just before this
    // the dialog was still empty.
    step();
    EXPECT_EQ(dialogText(), "Nice avoid!");
    ASSERT_TRUE(runUntil([&] { return courseStep() == COURSE_STEP_PERIOD_OVER; }));
    // Free play shows in the scheduler: the ordinary batch sender has taken the place of the
    // course one.
    EXPECT_TRUE(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits)));
    EXPECT_FALSE(layer->isScheduled(eng::selector(&GameControl::sendABatchFruitsCourse)));
    // The running session still counts as a first run, while the stored flag read below is already
    // false. The two are separate values and change at different times.
    EXPECT_TRUE(GameControl::isFirstRun());
    // Remembered at once, so closing the program now does not bring the lessons back.
    const eng::Value stored = GameArchive::getInstance()->getValueByKey(kKeyIsFirstRun);
    EXPECT_EQ(stored.getType(), eng::Value::Type::BOOLEAN);
    EXPECT_FALSE(stored.asBool());
}

TEST_F(CourseBombTest, AFingerKeptDownKeepsThePromptLoopingAndLiftingItResumes) {
    freezeOnTheBomb(COURSE_STEP_AVOID_RIGHT);
    touch(eng::TouchPhase::BEGAN, 1, kRightX);
    // Without a finger the prompt ends by itself after one cycle. Here it must still be there
    // after 300 frames.
    step(60 * 5);
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_TRUE(fingerOnScreen());
    EXPECT_TRUE(hasChild(tagAttackRangeYuan));

    touch(eng::TouchPhase::ENDED, 1, kRightX);
    // No frame runs between the lift and this check, so the touch handler itself must resume the
    // game.
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_FALSE(fingerOnScreen());
    EXPECT_FALSE(hasChild(tagAttackRangeYuan));
    EXPECT_EQ(courseStep(), COURSE_STEP_AVOID_RIGHT);
}

// One way of answering a lesson: the finger goes down on the side of target, and next is the step
// that a pass leads to.
struct Answer {
    uint32_t step;
    WarriorIndex target;
    uint32_t next;
    int heldFrames;  // how long the finger stays down during the freeze; 0 is a tap
};

// GoogleTest finds this overload through the type of its argument, so it must stay in the same
// namespace as Answer.
void PrintTo(const Answer& a, std::ostream* os) {
    *os << "step " << a.step << (a.heldFrames ? " held" : " tapped");
}

class CourseBombAnswerTest : public CourseBombTest, public ::testing::WithParamInterface<Answer> {};

// The lift resumes the lesson from inside the handler that hears it: the lifting finger must not
// be counted again, or its warrior attacks the bomb and the retry waits for a finger that is gone.
TEST_P(CourseBombAnswerTest, AFingerLiftedDuringTheFreezePassesTheLesson) {
    const Answer& a = GetParam();
    freezeOnTheBomb(a.step);
    touch(eng::TouchPhase::BEGAN, 1, sideX(a.target));
    step(a.heldFrames);
    touch(eng::TouchPhase::ENDED, 1, sideX(a.target));
    EXPECT_TRUE(GameControl::isGameRunning());
    // In a running game a touch can put the warrior into CAT_STATE_ACT, so that state here would
    // mean the lift was taken for an attack.
    EXPECT_NE(catState(a.target), CAT_STATE_ACT);
    // The count of the finger's own side must be back at 0; a leftover 1 would stand for a finger
    // still on the screen.
    EXPECT_EQ(a.target == WARRIOR_WUSHI ? layer->_leftTouchCount : layer->_rightTouchCount, 0);
    ASSERT_TRUE(runUntil([&] { return courseStep() == a.next; }));
    // Reaching the next step is not proof enough. The tally and the silent explosion show that the
    // bomb went by without being hit.
    EXPECT_EQ(FruitTally::current().bombsHit, 0u);
    EXPECT_EQ(timesHeard(kExplode), 0);
}

INSTANTIATE_TEST_SUITE_P(BothWarriors, CourseBombAnswerTest,
                         ::testing::Values(Answer{COURSE_STEP_AVOID_RIGHT, WARRIOR_NIUZAI, COURSE_STEP_AVOID_LEFT, 60},
                                           Answer{COURSE_STEP_AVOID_RIGHT, WARRIOR_NIUZAI, COURSE_STEP_AVOID_LEFT, 0},
                                           Answer{COURSE_STEP_AVOID_LEFT, WARRIOR_WUSHI, COURSE_STEP_AVOID_EXPLAIN, 60},
                                           Answer{COURSE_STEP_AVOID_LEFT, WARRIOR_WUSHI, COURSE_STEP_AVOID_EXPLAIN, 0}),
                         PrintedCaseName());

TEST_F(CourseBombTest, TouchingAgainBeforeTheBombArrivesFreezesAgain) {
    freezeOnTheBomb(COURSE_STEP_AVOID_RIGHT);
    // Waits for the untouched prompt to run out, so that the next touch meets a running game with
    // the bomb still on its way.
    ASSERT_TRUE(runUntil([] { return GameControl::isGameRunning(); }));
    touch(eng::TouchPhase::BEGAN, 1, kRightX);
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_TRUE(fingerOnScreen());
    EXPECT_EQ(dialogText(), "Leave your finger");
    touch(eng::TouchPhase::ENDED, 1, kRightX);
    EXPECT_TRUE(GameControl::isGameRunning());
}

struct Failure {
    uint32_t step;
    WarriorIndex target;
};

void PrintTo(const Failure& c, std::ostream* os) {
    *os << "step " << c.step << " warrior " << c.target;
}

class CourseBombFailTest : public CourseBombTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(CourseBombFailTest, AnAttackOnTheBombFailsTheLessonAndRetriesItWithBothWarriorsIdle) {
    const Failure& f = GetParam();
    freezeOnTheBomb(f.step);
    ASSERT_TRUE(runUntil([] { return GameControl::isGameRunning(); }));
    // The attack has to wait for the bomb to reach the mouth, because an earlier touch freezes the
    // game again, as the test above shows.
    ASSERT_TRUE(runUntil([&] { return bombReaches(f.target); }));
    touch(eng::TouchPhase::BEGAN, 1, sideX(f.target));
    ASSERT_EQ(catState(f.target), CAT_STATE_ACT);
    // The touch starts the attack at once, but the hit only takes effect in the frame that
    // follows.
    step();
    EXPECT_EQ(courseStep(), COURSE_STEP_AVOID_FAIL);
    EXPECT_EQ(course()->getRetryStep(), f.step);
    EXPECT_EQ(catState(f.target), CAT_STATE_DIE);
    EXPECT_EQ(layer->_bombArray->count(), 0u);
    EXPECT_EQ(timesHeard(kExplode), 1);
    touch(eng::TouchPhase::ENDED, 1, sideX(f.target));
    // The failed step was entered a frame ago; its message needs this further frame to appear.
    step();
    EXPECT_EQ(dialogText(), "Fail!Try again!");

    // While the failure shows, touches do not move the warriors.
    const WarriorIndex other = f.target == WARRIOR_WUSHI ? WARRIOR_NIUZAI : WARRIOR_WUSHI;
    touch(eng::TouchPhase::BEGAN, 2, sideX(other));
    EXPECT_EQ(catState(other), CAT_STATE_IDLE);
    touch(eng::TouchPhase::ENDED, 2, sideX(other));

    ASSERT_TRUE(runUntil([&] { return courseStep() == f.step; }));
    EXPECT_EQ(catState(WARRIOR_WUSHI), CAT_STATE_IDLE);
    EXPECT_EQ(catState(WARRIOR_NIUZAI), CAT_STATE_IDLE);
    // The retry step goes back to 0 once it has been used.
    EXPECT_EQ(course()->getRetryStep(), 0u);
    EXPECT_EQ(dialogText(), "");
    // A new bomb for the same warrior proves that the lesson really plays again, and not just that
    // its step number came back.
    ASSERT_TRUE(runUntil([&] { return layer->_bombArray->count() == 1; }));
    EXPECT_EQ(firstOf(layer->_bombArray)->getWarrior(), f.target);
}

INSTANTIATE_TEST_SUITE_P(BothWarriors, CourseBombFailTest,
                         ::testing::Values(Failure{COURSE_STEP_AVOID_RIGHT, WARRIOR_NIUZAI},
                                           Failure{COURSE_STEP_AVOID_LEFT, WARRIOR_WUSHI}),
                         PrintedCaseName());

}  // namespace

namespace {

// The ring is sized to the tuned attack range; its pulse used to snap it to scale 1.
TEST_F(CourseBombTest, TheRedRingPulsesAroundItsOwnSize) {
    ParamOverride<float> width(fAttackRangeWidth, 150.0f);
    course()->createAvoidBombCourseMaskLayer(WARRIOR_NIUZAI);
    const eng::Node* ring = layer->getChildByTag(tagAttackRangeYuan);
    ASSERT_NE(ring, nullptr);
    const float size = ring->getScale();
    // With a size close to 1, a pulse that snapped to scale 1 would go unnoticed, so the test
    // insists on a clear distance.
    ASSERT_GT(std::fabs(size - 1.0f), 0.1f);
    // Both extremes start at the resting size, so a ring that never pulsed would fail the check on
    // the smallest.
    float smallest = size;
    float largest = size;
    for (int frame = 0; frame < 60; ++frame) {
        step();
        smallest = std::min(smallest, ring->getScale());
        largest = std::max(largest, ring->getScale());
    }
    // For a size of 0.6 the largest scale must stay at 0.6 and the smallest come within 0.006 of
    // 0.57. The lower check is looser since sampling once a frame can miss the exact minimum.
    EXPECT_NEAR(largest, size, 1e-4f);
    EXPECT_NEAR(smallest, 0.95f * size, 0.01f * size);
}

}  // namespace
