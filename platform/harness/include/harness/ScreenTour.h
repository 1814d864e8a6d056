#pragma once

#include <optional>
#include <string>
#include <vector>

#include "harness/RunOptions.h"

namespace harness {

class HeadlessRun;

// The screens a player meets, each reached from a freshly launched run.
enum class TourScreen { TITLE, GAME, PAUSE, COUNTDOWN, RESULT, TUTORIAL, SIGN_IN, FROZEN };

const std::vector<TourScreen>& allTourScreens();
const char* tourScreenName(TourScreen screen);
std::optional<TourScreen> tourScreenFromName(const std::string& name);

// The stored settings the screen needs before launch (the tutorial only shows on a first run).
std::vector<Setting> tourSettings(TourScreen screen);

// Plays a launched run, still on its title screen, into the screen and lets it settle there.
void enterTourScreen(HeadlessRun& run, TourScreen screen);

}  // namespace harness
