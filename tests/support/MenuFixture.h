#pragma once

#include <string>
#include <vector>

#include "app/ProcessReset.h"
#include "eng/app/Director.h"
#include "app/JavaInterface.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/input/EventDispatcher.h"
#include "eng/schedule/Scheduler.h"
#include "support/HeadlessRunFixture.h"
#include "eng/ui/Button.h"
#include "ui/GamePauseLayer.h"
#include "ui/GameSound.h"
#include "ui/MenuButtons.h"
#include "ui/UIManagerAndMenu.h"

// A fresh headless game with fingers that tap the menus where they are drawn.
class MenuFixture : public HeadlessRunFixture {
protected:
    void SetUp() override {
        useFreshSaveDir("menu_runs");
        forgetProcessState();
    }

    void TearDown() override {
        run.reset();
        forgetProcessState();
    }

    // What a new process starts with; the archive of the save folder decides the rest.
    static void forgetProcessState() {
        // A sign-in answer of the desktop host may still be on its way from the last run.
        eng::Director::getInstance().getScheduler()->update(0);
        resetProcessState();
    }

    harness::RunOptions baseOptions() const {
        harness::RunOptions options = headlessOptions(11);
        // The tutorial is not what these tests are about.
        options.settings = {{"IsFirstRun", eng::Value(false)}};
        return options;
    }

    void start(harness::RunOptions options) {
        startRun(std::move(options));
        clearRecords();
    }

    void start() { start(baseOptions()); }

public:
    static GameControl* layer() { return GameControl::getCurLayer(); }

    static eng::ui::Button* button(MainMenuTag tag) {
        for (const MenuButton& entry : menuButtonsOf(layer())) {
            if (entry.tag == tag) return entry.button;
        }
        return nullptr;
    }

    static bool shown(MainMenuTag tag) {
        const eng::ui::Button* b = button(tag);
        return b && b->isShownInTree();
    }

    static eng::Vec2 centreOf(MainMenuTag tag) {
        const eng::Rect box = worldRectOf(button(tag));
        return {box.getMidX(), box.getMidY()};
    }

    static void touch(eng::TouchPhase phase, const eng::Vec2& world, int finger = 1) {
        eng::Director::getInstance().getEventDispatcher().dispatchTouches(phase, {{finger, world}});
    }

    // A finger down and up on the middle of the button, where the player sees it.
    static void tap(MainMenuTag tag) {
        ASSERT_TRUE(shown(tag)) << mainMenuTagName(tag) << " is not on screen";
        tapAt(centreOf(tag));
    }

    static void tapAt(const eng::Vec2& world) {
        touch(eng::TouchPhase::BEGAN, world);
        touch(eng::TouchPhase::ENDED, world);
    }

protected:
    void runSeconds(double seconds) { run->runFrames(static_cast<unsigned>(seconds * 60.0 + 0.5)); }

    // Plays a game of the mode to its result screen.
    void playToResult(MainMenuTag modeButton) {
        tap(modeButton);
        runSeconds(0.5);
        layer()->stopGame(GAME_END_TIME);
        runSeconds(fStopGameDelay + 0.1);
        ASSERT_TRUE(GameControl::isGameStoped());
        clearRecords();
    }

    void pauseThroughButton() {
        tap(MAIN_MENU_TAG_PLAY_ARCADE);
        runSeconds(0.2);
        tap(MAIN_MENU_TAG_PAUSE);
        ASSERT_TRUE(GameControl::isGamePause());
        clearRecords();
    }

public:
    static eng::RecordingAudioEngine* recorder() {
        return dynamic_cast<eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
    }

    static void clearRecords() {
        JavaInterface::getInstance()->clearRecords();
        if (recorder()) recorder()->clearCalls();
    }

    static std::vector<std::string> effectsHeard() {
        std::vector<std::string> paths;
        for (const auto& call : recorder()->calls()) {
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
                events.push_back(std::to_string(r.id) + ":" + r.text + ":" + std::to_string(r.value));
            }
        }
        return events;
    }
};
