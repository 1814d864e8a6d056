/*
 * Checks that the player can pause the tutorial at any of four moments and come back to the same
 * place, even when the lesson had already frozen the game. reach brings the lesson to a moment,
 * pauseBy opens the pause menu in one of three ways, and the continue button closes it. The course
 * step and the frozen state are noted before the pause and compared afterwards. Two further tests
 * cover a touch after the pause and leaving for the title.
 */
#include <ostream>

#include "CourseFixture.h"
#include "app/GameApplication.h"
#include "data/GameArchive.h"
#include "eng/ui/Button.h"
#include "support/CaseNames.h"
#include "ui/GamePauseLayer.h"
#include "ui/MenuButtons.h"

namespace {

// PrintTo uses these values as indexes into its name tables, so a new enumerator needs its text at
// the same position there.
enum class Moment { ATTACK_PROMPT, CUT_FREEZE, BOMB_FREEZE, EXPLAIN_MESSAGE };
enum class Way { BACK_KEY, PAUSE_BUTTON, FOCUS_LOST };

struct PauseCase {
    Moment moment;
    Way way;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    static const char* const moments[] = {"attack prompt", "cut freeze", "bomb freeze", "explain message"};
    static const char* const ways[] = {"back key", "pause button", "focus lost"};
    *os << moments[static_cast<int>(c.moment)] << " " << ways[static_cast<int>(c.way)];
}

class CoursePauseTest : public CourseTest {
protected:
    // Into the moment of the lesson; true when the lesson holds the game frozen there.
    void reach(Moment moment) {
        switch (moment) {
            case Moment::ATTACK_PROMPT:
                // SetUp has already started the tutorial, and the attack prompt is its first step,
                // so no jump is needed.
                step(30);
                break;
            case Moment::CUT_FREEZE:
                jumpTo(COURSE_STEP_CUT_RIGHT);
                // The freeze comes only some frames after the jump. Without this wait the pause
                // would meet a lesson that is still running.
                ASSERT_TRUE(runUntil([] { return GameControl::isGamePause(); }));
                break;
            case Moment::BOMB_FREEZE:
                jumpTo(COURSE_STEP_AVOID_RIGHT);
                ASSERT_TRUE(runUntil([] { return GameControl::isGamePause(); }));
                break;
            case Moment::EXPLAIN_MESSAGE:
                jumpTo(COURSE_STEP_CUT_EXPLAIN);
                // The message shows one frame after the step is entered.
                step();
                ASSERT_EQ(dialogText(), "Well done!");
                break;
        }
    }

    // Sends the release as well as the press, so that a second call counts as a new press.
    void pressBack() {
        eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
        d.dispatchKey(eng::KeyCode::KEY_BACK, true);
        d.dispatchKey(eng::KeyCode::KEY_BACK, false);
    }

    // A tap where the button is drawn, or was: a hidden one must not answer it.
    void tapOn(eng::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        const eng::Rect box = worldRectOf(button);
        const eng::Vec2 at(box.getMidX(), box.getMidY());
        eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
        d.dispatchTouches(eng::TouchPhase::BEGAN, {{9, at}});
        d.dispatchTouches(eng::TouchPhase::ENDED, {{9, at}});
    }

    // For taps that have to hit: a hidden button fails the test here instead of letting the tap go
    // astray.
    void press(eng::ui::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isShownInTree());
        tapOn(button);
    }

    void pauseBy(Way way) {
        switch (way) {
            case Way::BACK_KEY:
                pressBack();
                break;
            case Way::PAUSE_BUTTON:
                // Once paused the button is off the screen: the tap goes where it was.
                if (layer->isPausedByPlayer()) {
                    // press would fail here on the hidden button, while tapOn still sends the
                    // touch to its place.
                    tapOn(layer->_pauseButton);
                } else {
                    press(layer->_pauseButton);
                }
                break;
            case Way::FOCUS_LOST:
                app.applicationDidLoseFocus();
                break;
        }
    }

    // The pause menu over the lesson, the game's pause button gone from it.
    bool onPauseMenu() const {
        // The flag alone does not prove that the menu can be used, so the layer and both buttons
        // are checked as well.
        return layer->isPausedByPlayer() && layer->_pauseLayer->isVisible() &&
               layer->_pauseLayer->_continueButton->isShownInTree() && !layer->_pauseButton->isShownInTree();
    }

    GameApplication app;
};

class CoursePauseAnyMoment : public CoursePauseTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(CoursePauseAnyMoment, PausesAndContinuesWhereTheLessonWas) {
    const PauseCase& c = GetParam();
    reach(c.moment);
    const uint32_t stepBefore = courseStep();
    // True for the cut and bomb freezes. Continuing must then lead back to a frozen game and not
    // to a running one.
    const bool frozenBefore = GameControl::isGamePause();

    pauseBy(c.way);
    ASSERT_TRUE(onPauseMenu());
    // Nothing of the lesson moves on under the pause menu, its timers included.
    step(60 * 3);
    EXPECT_TRUE(onPauseMenu());
    EXPECT_EQ(courseStep(), stepBefore);
    // Pausing again changes nothing.
    pauseBy(c.way);
    EXPECT_TRUE(onPauseMenu());

    press(layer->_pauseLayer->_continueButton);
    // The pause need not end in the same frame as the press, so up to 300 frames are allowed.
    ASSERT_TRUE(runUntil([&] { return !layer->isPausedByPlayer(); }, 60 * 5));
    EXPECT_FALSE(layer->_pauseLayer->isVisible());
    // A button that is visible but disabled could not pause the game again, so both are required.
    EXPECT_TRUE(layer->_pauseButton->isShownInTree() && layer->_pauseButton->isEnabled());
    EXPECT_EQ(courseStep(), stepBefore);
    EXPECT_EQ(GameControl::isGamePause(), frozenBefore);
}

// The four moments times the three ways give these 12 cases. They are listed by hand, so a new
// moment or way must be added here too.
INSTANTIATE_TEST_SUITE_P(
    EveryWay, CoursePauseAnyMoment,
    ::testing::Values(
        PauseCase{Moment::ATTACK_PROMPT, Way::BACK_KEY}, PauseCase{Moment::ATTACK_PROMPT, Way::PAUSE_BUTTON},
        PauseCase{Moment::ATTACK_PROMPT, Way::FOCUS_LOST}, PauseCase{Moment::CUT_FREEZE, Way::BACK_KEY},
        PauseCase{Moment::CUT_FREEZE, Way::PAUSE_BUTTON}, PauseCase{Moment::CUT_FREEZE, Way::FOCUS_LOST},
        PauseCase{Moment::BOMB_FREEZE, Way::BACK_KEY}, PauseCase{Moment::BOMB_FREEZE, Way::PAUSE_BUTTON},
        PauseCase{Moment::BOMB_FREEZE, Way::FOCUS_LOST}, PauseCase{Moment::EXPLAIN_MESSAGE, Way::BACK_KEY},
        PauseCase{Moment::EXPLAIN_MESSAGE, Way::PAUSE_BUTTON}, PauseCase{Moment::EXPLAIN_MESSAGE, Way::FOCUS_LOST}),
    PrintedCaseName());

// The lesson still answers after the player's pause: the touch it waited for resumes it.
TEST_F(CoursePauseTest, AFrozenCutLessonAnswersItsTouchAfterThePause) {
    reach(Moment::CUT_FREEZE);
    pressBack();
    press(layer->_pauseLayer->_continueButton);
    ASSERT_TRUE(runUntil([&] { return !layer->isPausedByPlayer(); }, 60 * 5));
    // Only the player's pause has ended; the lesson's own freeze must still be in force.
    ASSERT_TRUE(GameControl::isGamePause());
    // The touch goes to the right side because reach entered the lesson COURSE_STEP_CUT_RIGHT. It
    // must resume the game at once, before another frame runs.
    touch(eng::TouchPhase::BEGAN, 1, kRightX);
    EXPECT_TRUE(GameControl::isGameRunning());
    touch(eng::TouchPhase::ENDED, 1, kRightX);
}

TEST_F(CoursePauseTest, TheTitleFromThePauseMenuLeavesTheTutorialToRunAgain) {
    // Set beforehand so that a false left in this test's folder by an earlier run cannot decide
    // the check below.
    GameArchive::getInstance()->setValueByKey("IsFirstRun", eng::Value(true));
    reach(Moment::BOMB_FREEZE);
    pressBack();
    ASSERT_TRUE(onPauseMenu());
    press(layer->_returnButton);
    step();
    // The title may come with a different layer, so the fixture's pointer is fetched again before
    // it is used below.
    layer = GameControl::getCurLayer();
    ASSERT_TRUE(GameControl::isInLogo());
    EXPECT_EQ(courseStep(), COURSE_STEP_NONE);
    // Leaving halfway must not count as having finished the tutorial, neither in memory nor in the
    // archive.
    EXPECT_TRUE(GameControl::isFirstRun());
    EXPECT_TRUE(GameArchive::getInstance()->getValueByKey("IsFirstRun").asBool());
    // Starts play the way SetUp does. The tutorial must begin again at its first step, not at the
    // bomb lesson that was left.
    UIManagerAndMenu::getInstance()->playGameEvent(layer);
    step();
    EXPECT_EQ(courseStep(), COURSE_STEP_ATTACK_PROMPT);
}

}  // namespace
