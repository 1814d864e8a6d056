/*
 * Checks the countdown between pressing continue and the game running again: its label, its
 * length, what is hidden meanwhile and what interrupts it. Most tests start a run, reach the pause
 * screen, press continue and advance frames while reading the pause layer and the game state. The
 * length comes from the global fCountDownTime, which some tests change after pausing and before
 * pressing continue. The other tests cover the result screen's buttons, a pause asked for after
 * the game has ended, and the mode's labels under the pause.
 */
#include <string>
#include <utility>
#include <vector>

#include "support/MenuFixture.h"
#include "eng/scene/Label.h"
#include "eng/schedule/Scheduler.h"
#include "eng/app/Application.h"
#include "eng/ui/TextBMFont.h"

namespace {

using PauseCountdown = MenuFixture;

struct CountdownCase {
    float countDownTime;
    // The label's text at seconds after continue was pressed.
    std::vector<std::pair<double, std::string>> labels;
    // The two times bracket the resume: still paused at the first, running by the second.
    double stillPausedAt;
    double resumedBy;
};

TEST_F(PauseCountdown, CountsWholeSecondsDownThenResumes) {
    // A fraction is cut off, not rounded. With 2.7 the label starts at "2", shows "1" after a
    // second and the game resumes at 2.0 s, not 2.7. With 0.0 the label shows "0" and play resumes
    // within 0.05 s.
    const CountdownCase cases[] = {
        {3.0f, {{0.0, "3"}, {0.5, "3"}, {1.5, "2"}, {2.5, "1"}}, 2.95, 3.05},
        {0.0f, {{0.0, "0"}}, 0.0, 0.05},
        {2.7f, {{0.0, "2"}, {0.5, "2"}, {1.5, "1"}}, 1.95, 2.05},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.countDownTime);
        start();
        pauseThroughButton();
        fCountDownTime = c.countDownTime;
        fShortDelay = 0.01f;
        GamePauseLayer* pause = layer()->_pauseLayer;
        EXPECT_FALSE(shown(MAIN_MENU_TAG_PAUSE));
        // Read before the tap, so any time the tap itself takes counts as part of the countdown.
        const double pressed = eng::Director::getInstance().getTotalTime();
        tap(MAIN_MENU_TAG_CONTINUE);
        auto elapsed = [&] { return eng::Director::getInstance().getTotalTime() - pressed; };
        // Times are measured from the press, not from the previous label. The small margin in the
        // loops keeps a rounding error in the summed frame times from costing one frame more.
        for (const auto& [at, text] : c.labels) {
            while (elapsed() + 1e-6 < at) run->runFrames(1);
            EXPECT_EQ(pause->_countDownLable->getString(), text) << "at " << at;
            EXPECT_TRUE(pause->_countDownLable->isVisible()) << "at " << at;
        }
        while (elapsed() + 1e-6 < c.stillPausedAt) run->runFrames(1);
        EXPECT_TRUE(GameControl::isGamePause());
        EXPECT_TRUE(pause->isVisible());
        while (elapsed() + 1e-6 < c.resumedBy) run->runFrames(1);
        EXPECT_TRUE(GameControl::isGameRunning());
        EXPECT_FALSE(pause->isVisible());
        EXPECT_FALSE(pause->_countDownLable->isVisible());
        // The counting callback must be gone as well as the label, or it would go on ticking in
        // the running game.
        EXPECT_FALSE(pause->isScheduled(eng::selector(&GamePauseLayer::CountDown)));
        EXPECT_TRUE(layer()->_pauseButton->isEnabled());
        EXPECT_TRUE(shown(MAIN_MENU_TAG_PAUSE));
        run.reset();
        forgetProcessState();
    }
}

TEST_F(PauseCountdown, NoMenuButtonIsOnScreenWhileCounting) {
    start();
    pauseThroughButton();
    tap(MAIN_MENU_TAG_CONTINUE);
    // Stops early if the pause ends, since the pause button rightly comes back then.
    for (int frame = 0; frame < 60 && GameControl::isGamePause(); ++frame) {
        for (MainMenuTag tag : {MAIN_MENU_TAG_CONTINUE, MAIN_MENU_TAG_RETURN, MAIN_MENU_TAG_RANKING,
                                MAIN_MENU_TAG_VOICE, MAIN_MENU_TAG_MUSIC, MAIN_MENU_TAG_LOGIN, MAIN_MENU_TAG_REPLAY,
                                MAIN_MENU_TAG_PLAY, MAIN_MENU_TAG_PAUSE}) {
            EXPECT_FALSE(shown(tag)) << mainMenuTagName(tag);
        }
        run->runFrames(1);
    }
    // A second press where the button was cannot restart the count.
    const uint32_t left = layer()->_pauseLayer->_countDown;
    tapAt(centreOf(MAIN_MENU_TAG_CONTINUE));
    // A restart would put the full count back, so an unchanged number shows that the tap did
    // nothing.
    EXPECT_EQ(layer()->_pauseLayer->_countDown, left);
}

TEST_F(PauseCountdown, TheGameStaysFrozenUntilTheCountEnds) {
    start();
    pauseThroughButton();
    eng::Scheduler* scheduler = eng::Director::getInstance().getScheduler();
    tap(MAIN_MENU_TAG_CONTINUE);
    runSeconds(2.5);
    // Paused at 2.5 s and released by 3.5 s: the check brackets the end of the countdown with its
    // setting left as it is.
    EXPECT_TRUE(scheduler->isTargetPaused(layer()));
    runSeconds(1.0);
    EXPECT_FALSE(scheduler->isTargetPaused(layer()));
}

TEST_F(PauseCountdown, TheResultScreenShowsReturnButNotContinue) {
    start();
    playToResult(MAIN_MENU_TAG_PLAY_ARCADE);
    EXPECT_TRUE(shown(MAIN_MENU_TAG_RETURN));
    EXPECT_TRUE(shown(MAIN_MENU_TAG_REPLAY));
    EXPECT_TRUE(shown(MAIN_MENU_TAG_RANKING));
    EXPECT_TRUE(shown(MAIN_MENU_TAG_VOICE));
    EXPECT_TRUE(shown(MAIN_MENU_TAG_MUSIC));
    EXPECT_FALSE(shown(MAIN_MENU_TAG_CONTINUE));
    EXPECT_FALSE(shown(MAIN_MENU_TAG_LOGIN));
    EXPECT_FALSE(shown(MAIN_MENU_TAG_PAUSE));
}

// A broken setting must not become a countdown of billions of seconds.
TEST_F(PauseCountdown, ANegativeCountdownSettingResumesAtOnce) {
    start();
    pauseThroughButton();
    fCountDownTime = -2.0f;
    tap(MAIN_MENU_TAG_CONTINUE);
    // The negative setting behaves like 0: the label reads "0" and the game runs within 0.1 s.
    EXPECT_EQ(layer()->_pauseLayer->_countDownLable->getString(), "0");
    runSeconds(0.1);
    EXPECT_TRUE(GameControl::isGameRunning());
}

TEST_F(PauseCountdown, PauseDoesNothingOnceTheGameHasEnded) {
    start();
    tap(MAIN_MENU_TAG_PLAY_ARCADE);
    runSeconds(0.2);
    layer()->stopGame(GAME_END_TIME);
    // Sent straight to the handler, so the refusal must come from the game's state and not from a
    // hidden button.
    UIManagerAndMenu::getInstance()->dispatchProcForGameLayer(layer(), MAIN_MENU_TAG_PAUSE);
    EXPECT_TRUE(GameControl::isGameStoped());
    runSeconds(fStopGameDelay + 0.1);
    // The result screen still arrives on time, so the refused pause did not disturb the end of the
    // game.
    EXPECT_TRUE(shown(MAIN_MENU_TAG_REPLAY));
}

// The player who leaves during the countdown comes back to the pause menu, not to a game that
// went on without them.
TEST_F(PauseCountdown, FocusLostDuringTheCountdownGoesBackToThePauseMenu) {
    start();
    pauseThroughButton();
    tap(MAIN_MENU_TAG_CONTINUE);
    runSeconds(1.5);
    eng::Application::getInstance()->applicationDidLoseFocus();
    EXPECT_FALSE(layer()->_pauseLayer->_countDownLable->isVisible());
    // Longer than the whole countdown, so a count that had only been hidden would have resumed the
    // game by now.
    runSeconds(5);
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_TRUE(shown(MAIN_MENU_TAG_CONTINUE));
    EXPECT_TRUE(shown(MAIN_MENU_TAG_RETURN));
    EXPECT_FALSE(shown(MAIN_MENU_TAG_PAUSE));
    // Continue counts the whole countdown again.
    tap(MAIN_MENU_TAG_CONTINUE);
    // Still paused just before the full time, so the 1.5 s already counted are not credited. This
    // needs a whole-number setting: with 2.7 the game would resume at 2.0 and fail the check at
    // 2.6.
    runSeconds(fCountDownTime - 0.1);
    EXPECT_TRUE(GameControl::isGamePause());
    runSeconds(0.2);
    EXPECT_TRUE(GameControl::isGameRunning());
}

// The mode's labels sit in the main layout, above the pause shade: none may show through it.
TEST_F(PauseCountdown, TheReadyLabelAndTheClockStayUnderThePause) {
    start();
    tap(MAIN_MENU_TAG_PLAY_ARCADE);
    eng::ui::TextBMFont* ready = layer()->_modeReadyLable;
    eng::ui::TextBMFont* clock = layer()->_modeTimeLable;
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(clock, nullptr);
    // Waits for the final text so that the pause falls while the label is up; the frame limit
    // keeps a label that never appears from hanging the test.
    for (int frame = 0; frame < 180 && !(ready->isVisible() && ready->getString() == "Ready go!"); ++frame) {
        run->runFrames(1);
    }
    ASSERT_TRUE(ready->isVisible());
    tap(MAIN_MENU_TAG_PAUSE);
    ASSERT_TRUE(GameControl::isGamePause());
    for (int frame = 0; frame < 120; ++frame) {
        // Checked before the first frame runs as well, so the labels must vanish with the pause
        // itself and not a frame later.
        EXPECT_FALSE(ready->isShownInTree()) << "frame " << frame;
        EXPECT_FALSE(clock->isShownInTree()) << "frame " << frame;
        run->runFrames(1);
    }
    // Back in the game the clock shows again and the ready label ends its show where it stopped.
    tap(MAIN_MENU_TAG_CONTINUE);
    runSeconds(fCountDownTime + 0.1);
    ASSERT_TRUE(GameControl::isGameRunning());
    EXPECT_TRUE(clock->isShownInTree());
    EXPECT_TRUE(ready->isShownInTree());
    // The label picks up its remaining time after the pause and is gone within a second; it
    // neither stays up nor was cut off by the pause.
    runSeconds(1.0);
    EXPECT_FALSE(ready->isVisible());
}

}  // namespace
