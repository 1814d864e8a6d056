/*
 * Plays the first step of the tutorial, where a swiping finger asks for attacks and a digit in the
 * dialog counts them. The tests tap a side, advance frames with step, and read the course step,
 * dialog, finger and sounds. They follow three attacks through the confirmation to the first fruit
 * lesson, then cover the prompt while nobody touches, its touch mark, and the removal of the
 * finger.
 */
#include "CourseFixture.h"

namespace {

const char* const kChildPass = "sound/course/childsteppass.mp3";
const char* const kStepPass = "sound/course/stepspass.mp3";

// Which half of the screen the finger is on.
WarriorIndex fingerHalf(const GameCourse* course, const GameControl* layer) {
    // The origin is added because the visible area need not start at x = 0. A finger exactly on
    // the middle counts as the right half.
    const float middle = layer->_visibleOrigin.x + layer->_visibleSize.width / 2;
    return course->getPromptFinger()->getPositionX() < middle ? WARRIOR_WUSHI : WARRIOR_NIUZAI;
}

TEST_F(CourseTest, StepOneCountsAttacksOnEitherSideWhileTheFingerAlternates) {
    ASSERT_EQ(courseStep(), COURSE_STEP_ATTACK_PROMPT);
    struct Attack {
        float x;
        WarriorIndex fingerBefore;
    };
    // Each tap goes to the side the finger is not on, which shows that the count does not depend
    // on following it.
    const Attack attacks[] = {{kRightX, WARRIOR_WUSHI}, {kLeftX, WARRIOR_NIUZAI}, {kRightX, WARRIOR_WUSHI}};
    int id = 1;
    for (const Attack& attack : attacks) {
        const int done = id - 1;
        SCOPED_TRACE(done);
        const std::string text = dialogText();
        // A shorter text must end the test here, before it is indexed.
        ASSERT_GT(text.size(), static_cast<std::size_t>(GameCourse::kAttackDigitIndex));
        EXPECT_EQ(text[GameCourse::kAttackDigitIndex], static_cast<char>('0' + done));
        const eng::Sprite* digit = course()->getDialogLable()->getLetter(GameCourse::kAttackDigitIndex);
        ASSERT_NE(digit, nullptr);
        EXPECT_EQ(digit->getColor(), eng::Color3B(255, 255, 0));
        ASSERT_TRUE(fingerOnScreen());
        EXPECT_EQ(fingerHalf(course(), layer), attack.fingerBefore);

        tap(id++, attack.x);
        step();
    }
    EXPECT_EQ(courseStep(), COURSE_STEP_ATTACK_EXPLAIN);
    // The first two attacks play the small sound and the third, which completes the step, plays
    // the other one.
    EXPECT_EQ(timesHeard(kChildPass), 2);
    EXPECT_EQ(timesHeard(kStepPass), 1);
    EXPECT_FALSE(fingerOnScreen());

    step();
    const std::string explain = dialogText();
    ASSERT_GT(explain.size(), static_cast<std::size_t>(GameCourse::kAttackExplainIndex));
    EXPECT_EQ(explain.substr(GameCourse::kAttackExplainIndex, 3), "3/3");
    EXPECT_EQ(course()->getDialogLable()->getLetter(GameCourse::kAttackExplainIndex)->getColor(),
              eng::Color3B(0, 255, 0));
    EXPECT_TRUE(hasChild(tagDialogButtom));

    // The confirmation stands for its pause time, then the first fruit lesson begins.
    ASSERT_TRUE(runUntil([&] { return courseStep() == COURSE_STEP_CUT_RIGHT; }));
    EXPECT_FALSE(hasChild(tagDialogButtom));
    EXPECT_EQ(dialogText(), "");
}

TEST_F(CourseTest, TheAttackPromptKeepsSwipingUntilTheTouchComes) {
    // Three cycles take under six seconds.
    step(60 * 8);
    // After 480 frames, eight seconds at 60 a second, the three cycles are long over, so the
    // prompt must have started again.
    EXPECT_TRUE(fingerOnScreen());
    EXPECT_EQ(courseStep(), COURSE_STEP_ATTACK_PROMPT);
    EXPECT_EQ(course()->getAttackCount(), 0u);

    tap(1, kLeftX);
    step();
    EXPECT_EQ(course()->getAttackCount(), 1u);
    EXPECT_TRUE(fingerOnScreen());
}

TEST_F(CourseTest, TheFingerLeavesATouchMarkNearTheMouthOnEachSwipe) {
    const std::size_t before = layer->getChildrenCount();
    // The first swipe reaches the warrior after one second; the mark lasts half a second.
    step(65);
    // Frame 65 is just after the mark appears; by frame 105 its half second is over.
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
    step(40);
    EXPECT_EQ(layer->getChildrenCount(), before);
}

TEST_F(CourseTest, RemovingTheFingerTwiceDoesNothingTheSecondTime) {
    ASSERT_TRUE(fingerOnScreen());
    course()->removePromptFinger();
    EXPECT_FALSE(fingerOnScreen());
    // The course keeps the sprite after taking it off the layer. The second removal finds it
    // without a parent and stays silent.
    EXPECT_EQ(course()->getPromptFinger()->getParent(), nullptr);
    const std::size_t children = layer->getChildrenCount();

    eng::LogBook::getInstance().clear();
    course()->removePromptFinger();
    EXPECT_EQ(layer->getChildrenCount(), children);
    EXPECT_TRUE(eng::LogBook::getInstance().entries().empty());
}

TEST_F(CourseTest, RemovingAFingerThatWasNeverShownIsLogged) {
    course()->removePromptFinger();
    forgetTutorial();
    // This course has not made a finger yet, and it is this null pointer, not a detached sprite,
    // that gets logged.
    GameCourse::getInstance(layer)->removePromptFinger();
    EXPECT_TRUE(logged("ERROR: _PromptFinger is NULL"));
}

}  // namespace
