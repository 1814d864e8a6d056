#include "harness/ScreenTour.h"

#include <string>

#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "eng/scene/Label.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"
#include "ui/GamePauseLayer.h"
#include "ui/UIManagerAndMenu.h"

namespace harness {

namespace {

constexpr unsigned kSecond = 60;
// A score of three digits that beats the fresh save's best, so the result shows its badge.
constexpr int32_t kResultScore = 123;

struct Named {
    TourScreen screen;
    const char* name;
};

const Named kNames[] = {
    {TourScreen::TITLE, "title"},       {TourScreen::GAME, "game"},         {TourScreen::PAUSE, "pause"},
    {TourScreen::COUNTDOWN, "countdown"}, {TourScreen::RESULT, "result"},   {TourScreen::TUTORIAL, "tutorial"},
    {TourScreen::SIGN_IN, "signin"},    {TourScreen::FROZEN, "frozen"},
};

void play(HeadlessRun& run, GameMode mode, unsigned frames) {
    pressModeButton(mode);
    run.runFrames(frames);
}

void pause(HeadlessRun& run) {
    play(run, GAME_MODE_CLASSIC, 3 * kSecond);
    UIManagerAndMenu::getInstance()->dispatchProcForGameLayer(GameControl::getCurLayer(), MAIN_MENU_TAG_PAUSE);
    run.runFrames(kSecond / 3);
}

void finish(HeadlessRun& run) {
    play(run, GAME_MODE_CLASSIC, 2 * kSecond);
    GameControl* layer = GameControl::getCurLayer();
    layer->_classicScore = kResultScore;
    layer->_scoreLable->setString(std::to_string(kResultScore));
    layer->stopGame(GAME_END_LIVES);
    run.runFrames(static_cast<unsigned>((fStopGameDelay + 1.0f) * kSecond));
}

}  // namespace

const std::vector<TourScreen>& allTourScreens() {
    static const std::vector<TourScreen> screens = [] {
        std::vector<TourScreen> all;
        for (const Named& n : kNames) all.push_back(n.screen);
        return all;
    }();
    return screens;
}

const char* tourScreenName(TourScreen screen) {
    for (const Named& n : kNames) {
        if (n.screen == screen) return n.name;
    }
    return "";
}

std::optional<TourScreen> tourScreenFromName(const std::string& name) {
    for (const Named& n : kNames) {
        if (name == n.name) return n.screen;
    }
    return std::nullopt;
}

std::vector<Setting> tourSettings(TourScreen screen) {
    return {{"IsFirstRun", eng::Value(screen == TourScreen::TUTORIAL || screen == TourScreen::SIGN_IN)}};
}

void enterTourScreen(HeadlessRun& run, TourScreen screen) {
    switch (screen) {
        case TourScreen::TITLE:
            run.runFrames(kSecond / 2);
            break;
        case TourScreen::GAME:
            play(run, GAME_MODE_CLASSIC, 3 * kSecond);
            break;
        case TourScreen::PAUSE:
            pause(run);
            break;
        case TourScreen::COUNTDOWN:
            pause(run);
            GameControl::getCurLayer()->_pauseLayer->ContinueGame();
            run.runFrames(kSecond / 3);
            break;
        case TourScreen::RESULT:
            finish(run);
            break;
        case TourScreen::TUTORIAL: {
            pressModeButton(GAME_MODE_CLASSIC);
            GameCourse* course = GameCourse::getInstance(GameControl::getCurLayer());
            for (unsigned frame = 0; frame < 20 * kSecond && !course->getDialogLable(); ++frame) run.runFrames(1);
            run.runFrames(kSecond / 2);
            break;
        }
        case TourScreen::SIGN_IN:
            // The guide follows the first classic game; the tutorial before it is skipped here.
            GameControl::_isFirstRun = false;
            finish(run);
            GameControl::_isFirstRun = true;
            UIManagerAndMenu::getInstance()->guideForSignIn(GameControl::getCurLayer());
            run.runFrames(kSecond / 3);
            break;
        case TourScreen::FROZEN:
            play(run, GAME_MODE_ARCADE, 3 * kSecond);
            FunnySpriteManger::frozenFruitProc(GameControl::getCurLayer());
            run.runFrames(4 * kSecond);
            break;
    }
}

}  // namespace harness
