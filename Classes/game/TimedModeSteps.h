#pragma once

#include "common/GameEnums.h"

class FunnySprite;
class GameControl;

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
// Adds each warrior's cuts of this frame to its open attack.
void reportCuts(GameControl* layer, const unsigned (&cutCounts)[WARRIOR_COUNT]);
// The energy step at the standard difficulty: the rates do not follow the game's difficulty.
void applyStandardExcitement(GameControl* layer);
// The send interval of the timed modes; a broken one is raised to fMinSendInterval.
float sendInterval();
// Stops a timed game: no input, no bars, the end sound, and the result screen after fStopGameDelay.
void stopContent(GameControl* layer);
void overContent(GameControl* layer);

}  // namespace timedmode
