#pragma once

#include <map>
#include <optional>
#include <random>

#include "common/GameEnums.h"
#include "eng/math/Math.h"
#include "harness/AutoplayBot.h"
#include "harness/BotFingers.h"
#include "harness/BotChoice.h"
#include "harness/TutorialView.h"

namespace eng {
class Array;
}

namespace harness {

// Plays like a person: notices an object only once it is on screen and after a reaction time,
// taps its cat's side when it judges the object is about to reach the cat, a little early or
// late, holds the tap a moment, and pulls away from bombs it has noticed, unless it took one
// for a fruit. Every draw comes from its own generator, so the game's draws are untouched.
class HumanBot : public AutoplayBot {
public:
    HumanBot(const HumanTraits& traits, unsigned long seed);
    void touchesFor(double now, std::vector<ScriptEvent>& events) override;

    static constexpr double kMinReaction = 0.1;
    // A hesitation adds a delay drawn between these, seconds.
    static constexpr double kHesitationMin = 0.25, kHesitationMax = 0.8;
    // The moment a tap is aimed at, before the object touches the cat's range: the touch lands
    // before the next frame moves the object.
    static constexpr double kIdealLead = 2.0 / 60;
    // A noticed bomb this close to a held side makes the finger lift.
    static constexpr double kBombWatch = 0.12;
    // One finger moving to the other half takes this long.
    static constexpr double kSwitchSeconds = 0.08;

private:
    struct Sighting {
        double noticedAt = 0;  // until then the object is on screen but not yet taken in
        double lead = 0;       // how far before (+) or after (-) the ideal moment its tap lands
        bool target = true;    // a fruit, or a bomb taken for one
        bool tapped = false;
        WarriorIndex warrior = WARRIOR_WUSHI;
        eng::Rect box;
        eng::Vec2 velocity, acceleration;  // per second, from the last positions seen
        std::optional<double> enteredAt;   // when it first touched its cat's range
        double lastSeen = 0;
    };

    void look(const eng::Array* list, const eng::Rect& visible, bool bombs, double now,
              std::map<int, Sighting>& into);
    Sighting firstSight(bool bomb, double now);
    // Whether `s`, moving as it has been, touches `range` within `ahead` seconds.
    static bool reaches(const Sighting& s, const eng::Rect& range, double ahead);
    void playSide(GameControl* layer, WarriorIndex warrior, double now, std::vector<ScriptEvent>& out);
    double uniform(double low, double high);
    double normal(double mean, double deviation);

    HumanTraits _traits;
    std::mt19937 _random;
    BotFingers _fingers;
    TutorialPupil _pupil;
    std::map<int, Sighting> _seen;  // by the object's serial number
    double _releaseAt[WARRIOR_COUNT] = {};
    double _fingerFreeAt = 0;  // with one finger: when it has reached the other half
};

}  // namespace harness
