#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "harness/RunOptions.h"

namespace harness {

class HeadlessRun;

// The screens a player meets, each reached from a freshly launched run.
enum class TourScreen {
    TITLE, GAME, PAUSE, COUNTDOWN, RESULT, TUTORIAL, SIGN_IN, FROZEN,
    TEXTS,         // both cats' floating texts and the extra life's at once
    JET,           // the fruit fountain's scenery
    CUT_LESSON,    // the tutorial's cut lesson at the cowboy: dialog, hand and green ring
    AVOID_LESSON,  // the tutorial's bomb lesson at the samurai: red ring
};

const std::vector<TourScreen>& allTourScreens();
const char* tourScreenName(TourScreen screen);
std::optional<TourScreen> tourScreenFromName(const std::string& name);

// The stored settings the screen needs before launch (the tutorial only shows on a first run).
std::vector<Setting> tourSettings(TourScreen screen);

// Plays a launched run, still on its title screen, into the screen and lets it settle there.
void enterTourScreen(HeadlessRun& run, TourScreen screen);

// Puts up a tutorial lesson's dialog, hand and ring on a running tutorial, as its step does.
// Lessons: the attack prompt and its explanation, the two cut and the two bomb steps.
void showCourseLesson(uint32_t step);

}  // namespace harness
