/*
 * Starts headless games for the menu tests, moves them to a wanted screen with taps and reads back
 * the sounds and host calls they caused. The game keeps much of its state in statics and
 * singletons, so SetUp and TearDown reset these around every test, and SetUp also empties a save
 * folder named after the test. The helpers that lead to a screen clear the records at their end,
 * so a test sees only what its own taps did. A second run within one test needs run.reset() and
 * then forgetProcessState().
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Director.h"
#include "app/JavaInterface.h"
#include "audio/RecordingAudioEngine.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"
#include "input/EventDispatcher.h"
#include "schedule/Scheduler.h"
#include "ui/Button.h"
#include "ui/GamePauseLayer.h"
#include "ui/GameSound.h"
#include "ui/MenuButtons.h"
#include "ui/UIManagerAndMenu.h"

// A headless game with a fresh save folder, as a new process would start it, and fingers that
// tap the menus where they are drawn.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterised tests have slashes in their names: "EveryButton/MenuButtonTest" would
        // become a folder inside a folder instead of one name.
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        saveDir = std::filesystem::path(MELONADE_BINARY_DIR) / "menu_runs" / name;
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        forgetProcessState();
    }

    void TearDown() override {
        // The run ends first, so nothing it does while closing can touch the state after the
        // reset.
        run.reset();
        forgetProcessState();
    }

    // What a new process starts with; the archive of the save folder decides the rest.
    static void forgetProcessState() {
        // A sign-in answer of the desktop host may still be on its way from the last run.
        eng::Director::getInstance().getScheduler()->update(0);
        // These statics outlive a run within the test process and would carry the last game's
        // state and mode into the next one.
        GameControl::_gameState = GAME_STATE_OUT;
        GameControl::_curMode = GAME_MODE_CLASSIC;
        GameControl::_isRestart = true;
        GameCourse::releaseInstance();
        UIManagerAndMenu::_isSignIn = false;
        UIManagerAndMenu::_isInSignInGuid = false;
        GameSound::getInstance()->setSoundEnable(true);
        GameSound::getInstance()->setBMGEnable(true);
        JavaInterface::getInstance()->clearRecords();
    }

    harness::RunOptions baseOptions() const {
        harness::RunOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        // A fixed seed, so every run starts from the same random sequence.
        options.seed = 11;
        // The tutorial is not what these tests are about.
        options.settings = {{"IsFirstRun", eng::Value(false)}};
        return options;
    }

    void start(harness::RunOptions options) {
        run = std::make_unique<harness::HeadlessRun>(std::move(options));
        std::string error;
        // A failed ASSERT leaves only this function; the calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(run->start(error)) << error;
        run->runFrames(1);
        // Start-up and the first frame may have left records that no tap caused.
        clearRecords();
    }

    void start() { start(baseOptions()); }

public:
    // Static and public from here on, so the check lambdas of a case table can call these helpers
    // without a fixture object.
    static GameControl* layer() { return GameControl::getCurLayer(); }

    // Looks the tag up in the current layer on each call, since the layer changes between screens;
    // null if the layer has no such button.
    static eng::ui::Button* button(MainMenuTag tag) {
        for (const MenuButton& entry : menuButtonsOf(layer())) {
            if (entry.tag == tag) return entry.button;
        }
        return nullptr;
    }

    // False both for a missing button and for one hidden by itself or by a parent.
    static bool shown(MainMenuTag tag) {
        const eng::ui::Button* b = button(tag);
        return b && b->isShownInTree();
    }

    static eng::Vec2 centreOf(MainMenuTag tag) {
        // The layer must have a button with this tag. It may be hidden: the position is still
        // needed to tap where a button used to be.
        const eng::Rect box = worldRectOf(button(tag));
        return {box.getMidX(), box.getMidY()};
    }

    // Taps use finger 1; a test that holds a finger down meanwhile has to give it another id.
    static void touch(eng::TouchPhase phase, const eng::Vec2& world, int finger = 1) {
        eng::Director::getInstance().getEventDispatcher().dispatchTouches(phase, {{finger, world}});
    }

    // A finger down and up on the middle of the button, where the player sees it.
    static void tap(MainMenuTag tag) {
        ASSERT_TRUE(shown(tag)) << mainMenuTagName(tag) << " is not on screen";
        tapAt(centreOf(tag));
    }

    // No frame runs between down and up, so whatever a test sees right after a tap was done while
    // the touch was dispatched.
    static void tapAt(const eng::Vec2& world) {
        touch(eng::TouchPhase::BEGAN, world);
        touch(eng::TouchPhase::ENDED, world);
    }

protected:
    // Counts 60 frames a second and rounds to the nearest: 0.2 s gives 12.5, cut to 12 frames.
    // Without the half, a product just below a whole number would lose a frame.
    void runSeconds(double seconds) { run->runFrames(static_cast<unsigned>(seconds * 60.0 + 0.5)); }

    // Plays a game of the mode to its result screen.
    void playToResult(MainMenuTag modeButton) {
        tap(modeButton);
        runSeconds(0.5);
        layer()->stopGame();
        // The result screen comes only after fStopGameDelay; the extra 0.1 s is six frames of
        // margin.
        runSeconds(fStopGameDelay + 0.1);
        ASSERT_TRUE(GameControl::isGameStoped());
        clearRecords();
    }

    void pauseThroughButton() {
        // Expects the title screen, and leaves the test in a paused arcade game.
        tap(MAIN_MENU_TAG_PLAY_ARCADE);
        runSeconds(0.2);
        tap(MAIN_MENU_TAG_PAUSE);
        ASSERT_TRUE(GameControl::isGamePause());
        clearRecords();
    }

public:
    static eng::RecordingAudioEngine* recorder() {
        // Null when another audio engine is installed; clearRecords then clears only the host
        // calls.
        return dynamic_cast<eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
    }

    static void clearRecords() {
        JavaInterface::getInstance()->clearRecords();
        if (recorder()) recorder()->clearCalls();
    }

    static std::vector<std::string> effectsHeard() {
        std::vector<std::string> paths;
        for (const auto& call : recorder()->calls()) {
            // Background music is left out, so heard() answers for effects only.
            if (call.channel == eng::RecordingAudioEngine::Channel::EFFECT) paths.push_back(call.path);
        }
        return paths;
    }

    static bool heard(const std::string& path) {
        for (const std::string& p : effectsHeard()) {
            if (p == path) return true;
        }
        return false;
    }

    // The game events sent to the host, as "id:text:value".
    static std::vector<std::string> gameEvents() {
        std::vector<std::string> events;
        for (const HostCallRecord& r : JavaInterface::getInstance()->records()) {
            if (r.call == javaGameMethod) {
                // For example, id 3 with an empty text and value 0 becomes "3::0".
                events.push_back(std::to_string(r.id) + ":" + r.text + ":" + std::to_string(r.value));
            }
        }
        return events;
    }

protected:
    std::filesystem::path saveDir;
    std::unique_ptr<harness::HeadlessRun> run;
};
