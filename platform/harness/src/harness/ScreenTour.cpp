/*
 * Drives a headless run of the game to a chosen screen and leaves it there. Screens are looked up
 * by name through one table, and tourSettings gives the first-run setting that a screen needs.
 * enterTourScreen then presses a mode button, lets frames pass and calls into the game's own
 * layers to bring up the pause, result, lesson or effect. Most steps act on the current game
 * layer, so the game has to be started before they run.
 */
#include "harness/ScreenTour.h"

#include <string>

#include "common/GameStrings.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "eng/scene/Label.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"
#include "ui/GamePauseLayer.h"
#include "ui/SpeciallyEffect.h"
#include "ui/UIManagerAndMenu.h"

namespace harness {

namespace {

// Waits below are frame counts built from this: 3 * kSecond is 180 frames and kSecond / 3 is 20.
constexpr unsigned kSecond = 60;
// A score of three digits that beats the fresh save's best, so the result shows its badge.
constexpr int32_t kResultScore = 123;

struct Named {
    TourScreen screen;
    const char* name;
};

// Serves both lookup directions, and its order is the order of allTourScreens. A screen without a
// row here has an empty name and can't be found by name.
const Named kNames[] = {
    {TourScreen::TITLE, "title"},       {TourScreen::GAME, "game"},         {TourScreen::PAUSE, "pause"},
    {TourScreen::COUNTDOWN, "countdown"}, {TourScreen::RESULT, "result"},   {TourScreen::TUTORIAL, "tutorial"},
    {TourScreen::SIGN_IN, "signin"},    {TourScreen::FROZEN, "frozen"},     {TourScreen::TEXTS, "texts"},
    {TourScreen::JET, "jet"},           {TourScreen::CUT_LESSON, "cutlesson"}, {TourScreen::AVOID_LESSON, "avoidlesson"},
};

struct Lesson {
    uint32_t step;
    // Address of the string variable, read only when the lesson is shown, so the text is whatever
    // the variable holds by then.
    const char* const* text;
    WarriorIndex side;
    bool cut;  // the green ring over darkness, or the red one
};

const Lesson kLessons[] = {
    {COURSE_STEP_ATTACK_PROMPT, &kCourseAttackPrompt, WARRIOR_WUSHI, true},
    {COURSE_STEP_ATTACK_EXPLAIN, &kCourseAttackExplain, WARRIOR_WUSHI, true},
    {COURSE_STEP_CUT_RIGHT, &kCourseAttackFruit, WARRIOR_NIUZAI, true},
    {COURSE_STEP_CUT_LEFT, &kCourseWellDone, WARRIOR_WUSHI, true},
    {COURSE_STEP_AVOID_RIGHT, &kCourseLeaveFinger, WARRIOR_NIUZAI, false},
    {COURSE_STEP_AVOID_LEFT, &kCourseTryAgain, WARRIOR_WUSHI, false},
};

void play(HeadlessRun& run, GameMode mode, unsigned frames) {
    pressModeButton(mode);
    run.runFrames(frames);
}

// Goes through the menu's own handler for the pause button. COUNTDOWN builds on this, as it
// resumes from the pause layer.
void pause(HeadlessRun& run) {
    play(run, GAME_MODE_CLASSIC, 3 * kSecond);
    UIManagerAndMenu::getInstance()->dispatchProcForGameLayer(GameControl::getCurLayer(), MAIN_MENU_TAG_PAUSE);
    run.runFrames(kSecond / 3);
}

void tutorial(HeadlessRun& run) {
    pressModeButton(GAME_MODE_CLASSIC);
    GameCourse* course = GameCourse::getInstance(GameControl::getCurLayer());
    // Steps one frame at a time so that it stops as soon as the course has a dialog. After 1200
    // frames it gives up without an error and carries on.
    for (unsigned frame = 0; frame < 20 * kSecond && !course->getDialogLable(); ++frame) run.runFrames(1);
    run.runFrames(kSecond / 2);
}

void finish(HeadlessRun& run) {
    play(run, GAME_MODE_CLASSIC, 2 * kSecond);
    GameControl* layer = GameControl::getCurLayer();
    // The field and the label are set separately, so that the number on screen agrees with the
    // stored score.
    layer->_classicScore = kResultScore;
    layer->_scoreLable->setString(std::to_string(kResultScore));
    // Out of lives: every heart lost, as the result then says.
    while (layer->getHP() > 0) layer->descHP();
    layer->stopGame(GAME_END_LIVES);
    // Waits out the stop delay plus one second: a delay of 1.5 would give 150 frames.
    run.runFrames(static_cast<unsigned>((fStopGameDelay + 1.0f) * kSecond));
}

}  // namespace

// Built once on the first call, so the returned reference stays valid for later callers.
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

// The match is exact, including case; an unknown name gives nullopt.
std::optional<TourScreen> tourScreenFromName(const std::string& name) {
    for (const Named& n : kNames) {
        if (name == n.name) return n.screen;
    }
    return std::nullopt;
}

std::vector<Setting> tourSettings(TourScreen screen) {
    const bool firstRun = screen == TourScreen::TUTORIAL || screen == TourScreen::SIGN_IN ||
                          screen == TourScreen::CUT_LESSON || screen == TourScreen::AVOID_LESSON;
    return {{"IsFirstRun", eng::Value(firstRun)}};
}

// Jumps straight to one lesson without playing the steps before it. The step is set before the
// dialog and prompt are made, and the mask comes last. A step with no row in kLessons shows
// nothing.
void showCourseLesson(uint32_t step) {
    GameCourse* course = GameCourse::getInstance(GameControl::getCurLayer());
    for (const Lesson& lesson : kLessons) {
        if (lesson.step != step) continue;
        course->setCourseStep(step);
        course->createCourceDialog(false, *lesson.text);
        course->coursePrompt();
        if (lesson.cut) {
            course->createAttackFruitCourseMaskLayer(lesson.side);
        } else {
            course->createAvoidBombCourseMaskLayer(lesson.side);
        }
    }
}

// Expects a run that is still at the title: TITLE merely lets 30 frames pass, and the other
// screens are all reached through a mode button.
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
        case TourScreen::TUTORIAL:
            tutorial(run);
            break;
        case TourScreen::CUT_LESSON:
        case TourScreen::AVOID_LESSON:
            tutorial(run);
            // The tutorial has to be running first, since the lesson is drawn on its course.
            // CUT_LESSON picks the row with kCourseAttackFruit and the cut mask, AVOID_LESSON the
            // one with kCourseTryAgain and the avoid mask.
            showCourseLesson(screen == TourScreen::CUT_LESSON ? COURSE_STEP_CUT_RIGHT : COURSE_STEP_AVOID_LEFT);
            run.runFrames(kSecond / 2);
            break;
        case TourScreen::TEXTS: {
            play(run, GAME_MODE_ZEN, 3 * kSecond);
            SpeciallyEffect* effect = SpeciallyEffect::getInstance();
            GameControl* layer = GameControl::getCurLayer();
            // Three effects are started on the same frame, and only 12 frames pass, so that they
            // are seen together early on.
            effect->energyEffect(layer, WARRIOR_WUSHI);
            effect->scoringEffect(layer, 3, WARRIOR_NIUZAI);
            effect->addHPEffect(layer);
            run.runFrames(kSecond / 5);
            break;
        }
        case TourScreen::JET:
            play(run, GAME_MODE_ARCADE, 3 * kSecond);
            SpeciallyEffect::getInstance()->jetFruitsSpecially(GameControl::getCurLayer());
            run.runFrames(kSecond);
            break;
        case TourScreen::SIGN_IN:
            // The guide follows the first classic game; the tutorial before it is skipped here.
            GameControl::_isFirstRun = false;
            finish(run);
            // Set back before the guide is called, to agree with the first-run setting that
            // tourSettings gives for this screen.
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
