#pragma once

#include <functional>
#include <vector>

#include "common/GameEnums.h"
#include "harness/BotFingers.h"
#include "harness/InputScript.h"

class GameControl;

namespace harness {

// What the tutorial asks of the player right now, read off the screen as a player reads it: the
// dialog's text and, when a fruit is to be cut, the side of the ring around a cat's range.
struct TutorialView {
    enum class Ask {
        NOTHING,  // no tutorial dialog: play as usual
        ATTACK,   // "Touch the screen to attack": tap, either side
        CUT,      // "Attack the fruit": the game is frozen until the ringed cat's half is touched
        LEAVE,    // "Leave your finger": no finger down until the bomb has passed
        WAIT,     // a message that goes away by itself
    };
    Ask ask = Ask::NOTHING;
    WarriorIndex side = WARRIOR_WUSHI;  // the ringed cat, for CUT
};

TutorialView lookAtTutorial(const GameControl* layer);

// Does what the tutorial's dialogs ask with a bot's fingers, each new ask once the bot has
// taken it in (`reaction` is asked for a delay whenever a new one appears).
class TutorialPupil {
public:
    explicit TutorialPupil(std::function<double()> reaction) : _reaction(std::move(reaction)) {}

    // False when no dialog asks anything and the bot plays on its own; the fingers the pupil
    // used are lifted then. True with this frame's touches in `out` otherwise.
    bool follow(const GameControl* layer, double now, BotFingers& fingers, std::vector<ScriptEvent>& out);

    static constexpr double kTapSeconds = 0.1;  // a tap of the attack lesson stays down this long
    static constexpr double kTapGap = 0.35;     // and the next one comes this much later

private:
    void tap(double now, BotFingers& fingers, std::vector<ScriptEvent>& out);

    std::function<double()> _reaction;
    TutorialView::Ask _ask = TutorialView::Ask::NOTHING;
    double _readyAt = 0;  // when the current ask has been taken in
    double _lastChange = 0;
    unsigned _taps = 0;
};

}  // namespace harness
