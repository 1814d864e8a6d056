/*
 * Taps each menu button on the screen where it belongs and checks the sound, the game state and
 * what the player then sees. A table gives the screen to reach, the button, its click sound and a
 * check; one parameterised test brings up the screen, remembers the layer, taps, runs a frame and
 * hands the old layer to the check. Further tests lift many fingers in one frame to show that only
 * one game starts, and cover the first run and the hidden ranking button. Tests that loop over
 * cases drop the run and forget the process state after each pass, so that the next start() begins
 * afresh.
 */
#include <algorithm>
#include <functional>

#include "support/MenuFixture.h"
#include "common/GameStrings.h"
#include "data/GameArchive.h"
#include "eng/scene/Label.h"
#include "ui/ScoreBoard.h"

namespace {

enum class Screen { TITLE, PLAYING, PAUSED, ZEN_RESULT };

struct ButtonCase {
    const char* name;
    Screen screen;
    MainMenuTag tag;
    const char* clickSound;  // null: the click is silent
    // Runs one frame after the tap; `before` is the game layer the button was on.
    std::function<void(GameControl* before)> check;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the struct's bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

// A key that was never written gives the fallback. The checks pass true and expect false, so a
// setting that was switched off but not stored fails.
bool stored(const char* key, bool fallback) {
    const eng::Value value = GameArchive::getInstance()->getValueByKey(key);
    return value.isNull() ? fallback : value.asBool();
}

// A check is a lambda returning void, so a failed ASSERT inside it leaves only the lambda. Where
// the tap replaces the layer, the check merely compares the old pointer with the new one and does
// not read through it.
const ButtonCase kButtonCases[] = {
    {"PlayStartsClassic", Screen::TITLE, MAIN_MENU_TAG_PLAY, "sound/menu/button.mp3",
     [](GameControl*) {
         EXPECT_TRUE(GameControl::isGameRunning());
         EXPECT_EQ(GameControl::_curMode, GAME_MODE_CLASSIC);
         EXPECT_FALSE(MenuFixture::shown(MAIN_MENU_TAG_PLAY));
         EXPECT_TRUE(MenuFixture::shown(MAIN_MENU_TAG_PAUSE));
     }},
    {"ArcadeStartsArcade", Screen::TITLE, MAIN_MENU_TAG_PLAY_ARCADE, "sound/menu/button.mp3",
     [](GameControl*) {
         EXPECT_TRUE(GameControl::isGameRunning());
         EXPECT_EQ(GameControl::_curMode, GAME_MODE_ARCADE);
     }},
    {"ZenStartsZen", Screen::TITLE, MAIN_MENU_TAG_PLAY_ZEN, "sound/menu/button.mp3",
     [](GameControl*) {
         EXPECT_TRUE(GameControl::isGameRunning());
         EXPECT_EQ(GameControl::_curMode, GAME_MODE_ZEN);
     }},
    {"PauseShowsThePauseScreen", Screen::PLAYING, MAIN_MENU_TAG_PAUSE, "sound/menu/Pause.mp3",
     [](GameControl* before) {
         EXPECT_TRUE(GameControl::isGamePause());
         EXPECT_TRUE(before->_pauseLayer->isVisible());
         EXPECT_TRUE(MenuFixture::shown(MAIN_MENU_TAG_CONTINUE));
         EXPECT_TRUE(MenuFixture::shown(MAIN_MENU_TAG_RETURN));
     }},
    {"ContinueStartsTheCountdown", Screen::PAUSED, MAIN_MENU_TAG_CONTINUE, "sound/menu/button.mp3",
     [](GameControl* before) {
         // The game is still paused here: continue starts the count, and only its end resumes
         // play.
         EXPECT_TRUE(GameControl::isGamePause());
         EXPECT_TRUE(before->_pauseLayer->_countDownLable->isVisible());
         EXPECT_FALSE(MenuFixture::shown(MAIN_MENU_TAG_CONTINUE));
     }},
    {"ReturnFromPauseGoesToTheTitle", Screen::PAUSED, MAIN_MENU_TAG_RETURN, "sound/menu/button.mp3",
     [](GameControl* before) {
         EXPECT_TRUE(GameControl::isInLogo());
         EXPECT_NE(GameControl::getCurLayer(), before);
         EXPECT_TRUE(MenuFixture::shown(MAIN_MENU_TAG_PLAY));
     }},
    {"ReturnFromResultGoesToTheTitle", Screen::ZEN_RESULT, MAIN_MENU_TAG_RETURN, "sound/menu/button.mp3",
     [](GameControl* before) {
         EXPECT_TRUE(GameControl::isInLogo());
         EXPECT_NE(GameControl::getCurLayer(), before);
     }},
    {"ReplayStartsTheSameModeOnANewLayer", Screen::ZEN_RESULT, MAIN_MENU_TAG_REPLAY, "sound/menu/button.mp3",
     [](GameControl* before) {
         EXPECT_NE(GameControl::getCurLayer(), before);
         EXPECT_TRUE(GameControl::isGameRunning());
         EXPECT_EQ(GameControl::_curMode, GAME_MODE_ZEN);
     }},
    {"RankingAfterZenAsksForTheZenBoard", Screen::ZEN_RESULT, MAIN_MENU_TAG_RANKING, "sound/menu/button.mp3",
     [](GameControl*) {
         const std::string zen = ScoreBoard::getInstance()->getScoceJavaName(GAME_MODE_ZEN);
         // With an empty board name the expected text would become "3::0", which is the request
         // for every board, and the test could pass for the wrong reason.
         ASSERT_FALSE(zen.empty());
         EXPECT_EQ(MenuFixture::gameEvents(), std::vector<std::string>{"3:" + zen + ":0"});
     }},
    {"LoginAsksTheHostToSignIn", Screen::TITLE, MAIN_MENU_TAG_LOGIN, "sound/menu/button.mp3",
     [](GameControl* before) {
         EXPECT_EQ(MenuFixture::gameEvents(), std::vector<std::string>{"1::0"});
         // Only the host's report changes the state and the look.
         EXPECT_FALSE(UIManagerAndMenu::getInstance()->isSignIn());
         EXPECT_TRUE(before->_loginButton->isBright());
     }},
    {"VoiceOffStoresItDimsAndClicksSilently", Screen::TITLE, MAIN_MENU_TAG_VOICE, nullptr,
     [](GameControl* before) {
         EXPECT_FALSE(GameSound::getInstance()->getSoundEnable());
         EXPECT_FALSE(stored(kKeySoundEnable, true));
         EXPECT_FALSE(before->_voiceButton->isBright());
         // The table's null sound merely skips the general sound check, so the silence has to be
         // checked here.
         EXPECT_FALSE(MenuFixture::heard("sound/menu/voice.mp3"));
     }},
    {"MusicOffStoresItDimsAndStopsTheMusic", Screen::TITLE, MAIN_MENU_TAG_MUSIC, "sound/menu/music.mp3",
     [](GameControl* before) {
         EXPECT_FALSE(GameSound::getInstance()->getBMGEnable());
         EXPECT_FALSE(stored(kKeyMusicEnable, true));
         EXPECT_FALSE(before->_musicButton->isBright());
         EXPECT_FALSE(eng::AudioEngine::getInstance().isBackgroundMusicPlaying());
     }},
};

class MenuButtonTest : public MenuFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(MenuButtonTest, TapRunsTheActionAndClicks) {
    const ButtonCase& c = GetParam();
    start();
    switch (c.screen) {
        case Screen::TITLE: break;
        case Screen::PLAYING:
            tap(MAIN_MENU_TAG_PLAY_ARCADE);
            // The game gets a moment to run, then the records are cleared so that sounds from
            // starting it cannot count for the button under test.
            runSeconds(0.2);
            clearRecords();
            break;
        case Screen::PAUSED: pauseThroughButton(); break;
        case Screen::ZEN_RESULT: playToResult(MAIN_MENU_TAG_PLAY_ZEN); break;
    }
    // Taken after the screen is reached and before the tap, because return and replay put a new
    // layer in place of this one.
    GameControl* before = layer();
    tap(c.tag);
    // The sound is checked straight after the tap, before the extra frame that the state checks
    // are given.
    if (c.clickSound) {
        EXPECT_TRUE(heard(c.clickSound)) << c.clickSound;
    }
    run->runFrames(1);
    c.check(before);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EveryButton, MenuButtonTest, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

class ButtonFlood : public MenuFixture {
protected:
    // The fingers go down and lift in one frame each; how often the game start was heard then.
    long startsAfterLifting(const std::vector<std::pair<int, eng::Vec2>>& touches) {
        // Getting to the result screen has already started one game, so its start sound must be
        // dropped before counting.
        clearRecords();
        eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
        // Every finger is down before the first one lifts, and no frame runs between the two
        // calls. Each lift is therefore a press of its own on the button.
        dispatcher.dispatchTouches(eng::TouchPhase::BEGAN, touches);
        dispatcher.dispatchTouches(eng::TouchPhase::ENDED, touches);
        run->runFrames(2);
        const std::vector<std::string> effects = effectsHeard();
        // Counts the starts rather than looking for one: a result of 2 means that two games were
        // started.
        return std::count(effects.begin(), effects.end(), "sound/menu/Game_Start.mp3");
    }
};

// Fingers lifting off a mode button or REPLAY in one frame each started a game: the start sound
// twice for two fingers, 300 games for 300.
TEST_F(ButtonFlood, ManyFingersLiftingOffAButtonStartOneGame) {
    for (const MainMenuTag tag : {MAIN_MENU_TAG_PLAY_ARCADE, MAIN_MENU_TAG_REPLAY}) {
        for (const int fingers : {2, 300}) {
            SCOPED_TRACE(std::string(mainMenuTagName(tag)) + " " + std::to_string(fingers));
            start();
            // The replay button belongs to the result screen, so a whole zen game is played first;
            // the mode button is already on the title.
            if (tag == MAIN_MENU_TAG_REPLAY) playToResult(MAIN_MENU_TAG_PLAY_ZEN);
            std::vector<std::pair<int, eng::Vec2>> touches;
            // Distinct ids make these separate fingers, though they all rest on the same point.
            for (int id = 1; id <= fingers; ++id) touches.push_back({id, centreOf(tag)});
            EXPECT_EQ(startsAfterLifting(touches), 1);
            EXPECT_TRUE(GameControl::isGameRunning());
            run.reset();
            forgetProcessState();
        }
    }
}

TEST_F(ButtonFlood, FingersLiftingOffTwoModeButtonsAtOnceStartOneGame) {
    start();
    // The zen finger is listed first and so lifts first. Its game must win, and the arcade finger
    // lifting in the same frame must find nothing to start.
    EXPECT_EQ(startsAfterLifting({{1, centreOf(MAIN_MENU_TAG_PLAY_ZEN)}, {2, centreOf(MAIN_MENU_TAG_PLAY_ARCADE)}}), 1);
    EXPECT_EQ(GameControl::_curMode, GAME_MODE_ZEN) << "the first finger's button";
}

using FirstRun = MenuFixture;

// Before the tutorial is done, play leads into it; the other modes never do.
TEST_F(FirstRun, OnlyPlayStartsTheTutorial) {
    struct Case {
        MainMenuTag button;
        GameMode mode;
        uint32_t courseStep;
    };
    // All three start from the same first-run setting, so the button alone decides: play gives the
    // attack prompt step, while arcade and zen leave the course at no step.
    for (const Case& c : {Case{MAIN_MENU_TAG_PLAY, GAME_MODE_CLASSIC, COURSE_STEP_ATTACK_PROMPT},
                          Case{MAIN_MENU_TAG_PLAY_ARCADE, GAME_MODE_ARCADE, COURSE_STEP_NONE},
                          Case{MAIN_MENU_TAG_PLAY_ZEN, GAME_MODE_ZEN, COURSE_STEP_NONE}}) {
        SCOPED_TRACE(mainMenuTagName(c.button));
        harness::RunOptions options = baseOptions();
        options.settings = {{"IsFirstRun", eng::Value(true)}};
        start(options);
        // Confirms that the setting reached the game; otherwise the two cases without a tutorial
        // would pass without testing anything.
        ASSERT_TRUE(GameControl::isFirstRun());
        tap(c.button);
        EXPECT_TRUE(GameControl::isGameRunning());
        EXPECT_EQ(GameControl::_curMode, c.mode);
        EXPECT_EQ(GameCourse::getRunningStep(), c.courseStep);
        run.reset();
        forgetProcessState();
    }
}

using RankingButton = MenuFixture;

// The title screen keeps the ranking button hidden; whoever presses it there asks for all boards.
TEST_F(RankingButton, OnTheTitleAsksForEveryBoard) {
    start();
    // The call goes straight to the menu's handler because a hidden button cannot be tapped.
    UIManagerAndMenu::getInstance()->dispatchProcForGameLayer(layer(), MAIN_MENU_TAG_RANKING);
    // The middle field is the board name; left empty it asks for all of them, where the result
    // screen after zen names one.
    EXPECT_EQ(gameEvents(), std::vector<std::string>{"3::0"});
}

}  // namespace
