#pragma once

#include "common/GameEnums.h"

class FunnySprite;
class GameControl;
class GameModeInterface;

// What the two timed modes (arcade and zen) do alike: per-attack scoring of the cuts, the fixed
// energy rates, the end of a game once its clock has run out.
namespace timedmode {

enum class Judgement {
    LEFT_ALONE,  // not yet past an idle warrior's mouth
    CUT,         // split; scored later with the warrior's attack
    MISSED,      // got past an idle warrior: off the list, bruise and sound done
    STOP,        // the warrior is in no state to judge
};

// Judges one fruit inside its warrior's attack range. The cut sound plays once per warrior and frame.
Judgement judgeFruit(GameControl* layer, FunnySprite* fruit, WarriorIndex warrior, bool& removed,
                     unsigned& cutCount);
// The fruit walk of a timed mode: the frame's cuts of each warrior are added to its open attack.
// False when a judgement stops the game.
bool cutFruitPerAttack(GameModeInterface& mode, GameControl* layer);
// The start of a timed frame: sweeps finished effects; false while stopped or paused, and on the
// frame the game ends.
bool frameGoesOn(GameModeInterface& mode, GameControl* layer);
// Schedules the batches every fSendIntervalOnce seconds (a broken interval is raised to
// minSendInterval()), the first after firstDelay seconds.
void scheduleBatches(GameControl* layer, float firstDelay);
// True, with the batches unscheduled, once the game has stopped.
bool throwingIsOver(GameControl* layer);
// One batch at each warrior, the cowboy first.
void throwAtBoth(GameControl* layer);
// The energy step at the standard difficulty: the rates do not follow the game's difficulty.
void applyStandardExcitement(GameControl* layer);
// Stops a timed game: no input, no bars, the end sound, and the result screen after fStopGameDelay.
void stopContent(GameControl* layer);
void overContent(GameControl* layer);

}  // namespace timedmode
