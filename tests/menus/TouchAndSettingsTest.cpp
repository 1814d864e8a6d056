/*
 * Checks the menu's buttons, the sound and music switches and a start with damaged layout files,
 * by touching the screen and then looking at button state, played effects and recorded host calls.
 * The three suites are aliases of one MenuFixture and differ only in name. Where a test needs a
 * second launch, it resets `run` first and calls `forgetProcessState` after, so that only what was
 * saved on disk can carry over.
 */
#include <fstream>

#include "support/MenuFixture.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"
#include "common/GameStrings.h"
#include "data/GameArchive.h"

namespace {

using ButtonTouches = MenuFixture;

// A touch that starts on a button and does not end on it grows and shrinks the button and
// does nothing else.
TEST_F(ButtonTouches, ACancelledTouchRunsNoAction) {
    enum class Ending { SLID_OFF, CANCELLED };
    for (Ending ending : {Ending::SLID_OFF, Ending::CANCELLED}) {
        // The trace shows the ending as a number: 0 for SLID_OFF, 1 for CANCELLED.
        SCOPED_TRACE(static_cast<int>(ending));
        start();
        eng::ui::Button* arcade = button(MAIN_MENU_TAG_PLAY_ARCADE);
        const eng::Vec2 centre = centreOf(MAIN_MENU_TAG_PLAY_ARCADE);
        touch(eng::TouchPhase::BEGAN, centre);
        EXPECT_FLOAT_EQ(arcade->getScale(), 1.1f);
        if (ending == Ending::SLID_OFF) {
            // Far enough from the button's centre, 300 units along y, for the touch to end outside
            // it.
            const eng::Vec2 away(centre.x, centre.y + 300);
            touch(eng::TouchPhase::MOVED, away);
            touch(eng::TouchPhase::ENDED, away);
        } else {
            touch(eng::TouchPhase::CANCELLED, centre);
        }
        // The button is back at its normal size after a single frame.
        run->runFrames(1);
        EXPECT_FLOAT_EQ(arcade->getScale(), 1.0f);
        EXPECT_TRUE(GameControl::isInLogo());
        EXPECT_TRUE(effectsHeard().empty());
        EXPECT_TRUE(JavaInterface::getInstance()->records().empty());
        run.reset();
        forgetProcessState();
    }
}

TEST_F(ButtonTouches, TheModeFlagPressesTheRealButton) {
    // The same helper call is made with the button hidden and then shown, so visibility alone
    // decides whether the mode starts.
    start();
    // A button the player cannot see cannot be pressed.
    button(MAIN_MENU_TAG_PLAY_ZEN)->setVisible(false);
    harness::pressModeButton(GAME_MODE_ZEN);
    EXPECT_TRUE(GameControl::isInLogo());
    EXPECT_TRUE(effectsHeard().empty());

    button(MAIN_MENU_TAG_PLAY_ZEN)->setVisible(true);
    harness::pressModeButton(GAME_MODE_ZEN);
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(GameControl::_curMode, GAME_MODE_ZEN);
    EXPECT_TRUE(heard("sound/menu/button.mp3"));
    // Away from the title there is no mode button to press.
    clearRecords();
    harness::pressModeButton(GAME_MODE_ARCADE);
    EXPECT_EQ(GameControl::_curMode, GAME_MODE_ZEN);
    EXPECT_TRUE(effectsHeard().empty());
}

using SoundSwitches = MenuFixture;

TEST_F(SoundSwitches, SoundButtonTogglesAndOnlyTheOnStateClicks) {
    start();
    // The first tap switches the sound off and must stay silent; the second switches it on and is
    // heard. The order matters, because the recorded effects are not cleared between the two.
    tap(MAIN_MENU_TAG_VOICE);
    EXPECT_FALSE(layer()->_voiceButton->isBright());
    EXPECT_FALSE(heard("sound/menu/voice.mp3"));
    tap(MAIN_MENU_TAG_VOICE);
    EXPECT_TRUE(layer()->_voiceButton->isBright());
    EXPECT_TRUE(GameArchive::getInstance()->getValueByKey(kKeySoundEnable).asBool());
    EXPECT_TRUE(heard("sound/menu/voice.mp3"));
}

TEST_F(SoundSwitches, BothSwitchesSurviveARestart) {
    start();
    tap(MAIN_MENU_TAG_VOICE);
    tap(MAIN_MENU_TAG_MUSIC);
    run.reset();

    // A new process: the switches come back from the save file only.
    forgetProcessState();
    start();
    EXPECT_FALSE(GameSound::getInstance()->getSoundEnable());
    EXPECT_FALSE(GameSound::getInstance()->getBMGEnable());
    EXPECT_FALSE(layer()->_voiceButton->isBright());
    EXPECT_FALSE(layer()->_musicButton->isBright());
    EXPECT_FALSE(eng::AudioEngine::getInstance().isBackgroundMusicPlaying());
    // This tap would normally play the button sound, so an empty list shows that the restored
    // switch is obeyed and not merely displayed.
    tap(MAIN_MENU_TAG_PLAY_ARCADE);
    EXPECT_TRUE(effectsHeard().empty());
}

using BrokenLayouts = MenuFixture;

// A damaged layout file costs the menus, not the game.
TEST_F(BrokenLayouts, TheGameRunsWithoutItsMenus) {
    // The main layout is cut off in the middle of its JSON. The pause layout is complete JSON, but
    // its root is a lone button without children, so the two files fail in different ways.
    const std::filesystem::path resources = saveDir / "resources";
    std::filesystem::create_directories(resources / "UI");
    std::ofstream(resources / "UI" / "MelonadeUi_Main.ExportJson") << "{\"widgetTree\": [";
    std::ofstream(resources / "UI" / "MelonadeUi_Pause.ExportJson")
        << "{\"designWidth\":480,\"designHeight\":800,\"widgetTree\":"
           "{\"classname\":\"Button\",\"options\":{\"tag\":205},\"children\":[]}}";
    harness::RunOptions options = baseOptions();
    options.resourceDirs = {resources.string()};
    start(options);
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->_uiLayout, nullptr);
    EXPECT_EQ(layer()->_playButton, nullptr);
    EXPECT_EQ(layer()->_pauseLayer->_continueButton, nullptr);
    // With no buttons to tap, the test calls the layer's own methods to go through start, pause,
    // resume and stop, each of which has to cope with the null widgets.
    layer()->startGame();
    runSeconds(0.5);
    layer()->pauseGame();
    layer()->resumeGame();
    layer()->stopGame(GAME_END_TIME);
    runSeconds(fStopGameDelay + 0.1);
    EXPECT_TRUE(GameControl::isGameStoped());
    for (const char* file : {"MelonadeUi_Main.ExportJson", "MelonadeUi_Pause.ExportJson"}) {
        EXPECT_GT(faultsMentioning(file), 0) << file;
    }
}

}  // namespace
