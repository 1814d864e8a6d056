/*
 * Plays the two fruit lessons of the tutorial. A fruit is thrown at one warrior and, once it is
 * low enough, the course pauses the game with a mask, a green ring, a finger and a text; only an
 * attack from that warrior's side resumes it. A hit moves on to the next step, a miss brings the
 * same prompt back. The TEST_P cases run once for each warrior, and the plain tests follow the
 * chain of lessons and the height at which the freeze sets in.
 */
#include "CourseFixture.h"
#include "support/CaseNames.h"

namespace {

const char* const kStepPass = "sound/course/stepspass.mp3";

// One lesson: its step, the warrior the fruit flies at and the fruit expected.
struct CutCase {
    uint32_t step;
    WarriorIndex target;
    FunnySpriteType thrown;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << "step " << c.step << " warrior " << c.target;
}

class CourseCutTest : public CourseTest, public ::testing::WithParamInterface<CutCase> {
protected:
    // Each warrior has a mask tag of its own, so finding the tag also shows that the mask is for
    // the right side.
    int maskTag() const {
        return GetParam().target == WARRIOR_NIUZAI ? tagAttackMaskClipNiuzai : tagAttackMaskClipWushi;
    }
    static WarriorIndex other(WarriorIndex warrior) {
        return warrior == WARRIOR_WUSHI ? WARRIOR_NIUZAI : WARRIOR_WUSHI;
    }
    // Into the step and on until its fruit is frozen in front of the warrior.
    void freezeOnTheFruit() {
        jumpTo(GetParam().step);
        ASSERT_TRUE(runUntil([] { return GameControl::isGamePause(); }));
    }
};

TEST_P(CourseCutTest, TheFruitFreezesInFrontOfItsWarriorUntilThatSideAttacks) {
    const CutCase& c = GetParam();
    freezeOnTheFruit();
    ASSERT_EQ(layer->_fruitArray->count(), 1u);
    const FunnySprite* fruit = firstOf(layer->_fruitArray);
    EXPECT_EQ(fruit->getType(), c.thrown);
    EXPECT_EQ(fruit->getWarrior(), c.target);
    EXPECT_EQ(dialogText(), "Attack the fruit");
    EXPECT_TRUE(hasChild(maskTag()));
    ASSERT_TRUE(hasChild(tagAttackRangeYuan));
    EXPECT_EQ(layer->getChildByTag(tagAttackRangeYuan)->getColor(), eng::Color3B(0, 255, 0));
    EXPECT_TRUE(fingerOnScreen());
    // A copy of the position, compared half a second later to show that the pause really holds the
    // fruit still.
    const eng::Vec2 frozenAt = fruit->getFruit()->getPosition();

    // The wrong side attacks but does not resume.
    touch(eng::TouchPhase::BEGAN, 1, sideX(other(c.target)));
    step(30);
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_EQ(courseStep(), c.step);
    EXPECT_EQ(fruit->getFruit()->getPosition(), frozenAt);
    touch(eng::TouchPhase::ENDED, 1, sideX(other(c.target)));

    // All the checks that follow hold without stepping a frame: the touch itself resumes the game,
    // cuts the fruit and advances the lesson. The fruit has then left the array, so its pointer
    // must not be used any more.
    touch(eng::TouchPhase::BEGAN, 2, sideX(c.target));
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(layer->_fruitArray->count(), 0u);
    // This relies on the step constants being consecutive: the right cut is followed by the left
    // cut, and that by the explanation.
    EXPECT_EQ(courseStep(), c.step + 1);
    EXPECT_EQ(timesHeard(kStepPass), 1);
    EXPECT_FALSE(hasChild(maskTag()));
    EXPECT_FALSE(hasChild(tagAttackRangeYuan));
    EXPECT_FALSE(hasChild(tagDialogButtom));
    EXPECT_FALSE(fingerOnScreen());
    touch(eng::TouchPhase::ENDED, 2, sideX(c.target));
}

TEST_P(CourseCutTest, AResumedCutThatMissesFreezesAgainWithTheSamePrompt) {
    const CutCase& c = GetParam();
    freezeOnTheFruit();
    // Back toward the thrower, out of the warrior's reach but as low as before.
    eng::Sprite* picture = firstOf(layer->_fruitArray)->getFruit();
    const eng::Rect range = mouthRect(c.target);
    // The fruit moves sideways only, three range widths past the edge on the thrower's side. With
    // a range starting at x = 500 and 100 wide, it goes to 200. Its height stays low enough to
    // freeze the game again.
    picture->setPositionX(c.target == WARRIOR_NIUZAI ? range.getMinX() - 3 * range.size.width
                                                     : range.getMaxX() + 3 * range.size.width);

    touch(eng::TouchPhase::BEGAN, 1, sideX(c.target));
    // The touch resumes the game but cuts nothing, so the lesson stays where it is and the next
    // frame brings the pause back.
    EXPECT_EQ(layer->_fruitArray->count(), 1u);
    EXPECT_EQ(courseStep(), c.step);
    EXPECT_EQ(timesHeard(kStepPass), 0);
    step();
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_EQ(dialogText(), "Attack the fruit");
    EXPECT_TRUE(hasChild(maskTag()));
    EXPECT_TRUE(fingerOnScreen());
    touch(eng::TouchPhase::ENDED, 1, sideX(c.target));
}

TEST_P(CourseCutTest, APromptThatHasPlayedItsCyclesKeepsSwipingUntilTheTouchComes) {
    freezeOnTheFruit();
    // Eight seconds without a touch; the prompt must neither give up nor resume the game, and the
    // touch after it must still cut.
    step(60 * 8);
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_TRUE(fingerOnScreen());
    touch(eng::TouchPhase::BEGAN, 1, sideX(GetParam().target));
    EXPECT_EQ(courseStep(), GetParam().step + 1);
}

INSTANTIATE_TEST_SUITE_P(BothWarriors, CourseCutTest,
                         ::testing::Values(CutCase{COURSE_STEP_CUT_RIGHT, WARRIOR_NIUZAI, FRUIT_APPLE},
                                           CutCase{COURSE_STEP_CUT_LEFT, WARRIOR_WUSHI, FRUIT_WATERMELON}),
                         PrintedCaseName());

TEST_F(CourseTest, TheSecondLessonThrowsAWatermelonAtTheSamuraiAndWellDoneFollows) {
    jumpTo(COURSE_STEP_CUT_RIGHT);
    ASSERT_TRUE(runUntil([] { return GameControl::isGamePause(); }));
    touch(eng::TouchPhase::BEGAN, 1, kRightX);
    // Lifting at once does no harm, because the cut was already made when the touch began.
    touch(eng::TouchPhase::ENDED, 1, kRightX);
    ASSERT_EQ(courseStep(), COURSE_STEP_CUT_LEFT);
    ASSERT_TRUE(runUntil([&] { return layer->_fruitArray->count() == 1; }));
    EXPECT_EQ(firstOf(layer->_fruitArray)->getType(), FRUIT_WATERMELON);
    EXPECT_EQ(firstOf(layer->_fruitArray)->getWarrior(), WARRIOR_WUSHI);

    ASSERT_TRUE(runUntil([] { return GameControl::isGamePause(); }));
    touch(eng::TouchPhase::BEGAN, 2, kLeftX);
    touch(eng::TouchPhase::ENDED, 2, kLeftX);
    ASSERT_EQ(courseStep(), COURSE_STEP_CUT_EXPLAIN);
    // The text of the new step is read one frame after the change.
    step();
    EXPECT_EQ(dialogText(), "Well done!");
    ASSERT_TRUE(runUntil([&] { return courseStep() == COURSE_STEP_AVOID_RIGHT; }));
    EXPECT_EQ(dialogText(), "");
}

}  // namespace

// On a screen scaled vertically the freeze line is the design range height above the mouth, less
// the scaled margin: a fruit just above it flies on, one just below it freezes the game.
TEST_F(CourseTest, TheCutFreezeLineKeepsTheRangeHeightInDesignPoints) {
    jumpTo(COURSE_STEP_CUT_RIGHT);
    // The fruit has to be in the air but not yet frozen, so that the freeze seen later comes from
    // the calls below.
    ASSERT_TRUE(runUntil([&] { return layer->_fruitArray->count() == 1; }));
    ASSERT_FALSE(GameControl::isGamePause());
    // Only the margin grows with this scale, from 25 to 50. With the mouth at 200 and a range
    // height of 150, the line would lie at 200 + 150 - 50 = 300.
    layer->_winScale.y = 2;
    eng::Sprite* picture = firstOf(layer->_fruitArray)->getFruit();
    const float mouthY = CatSpriteManager::getInstance()->GetMouthPoint(layer, WARRIOR_NIUZAI).y;
    const float freezeLine = mouthY + fAttackRangeHeight - 25 * 2;
    const float halfHeight = picture->getContentSize().height / 2;

    // Half the height is added so that the picture's lower edge, not its centre, lies 10 points
    // above the line. The check is called directly because a stepped frame could move the fruit
    // off the chosen height.
    picture->setPositionY(freezeLine + 10 + halfHeight);
    course()->courseCutFruitCalm();
    EXPECT_FALSE(GameControl::isGamePause());
    EXPECT_EQ(dialogText(), "");

    picture->setPositionY(freezeLine - 10 + halfHeight);
    course()->courseCutFruitCalm();
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_EQ(dialogText(), "Attack the fruit");
}
