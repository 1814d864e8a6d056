#pragma once

#include <optional>
#include <string>

namespace harness {

// The autoplay players of --bot and --simulate.
enum class BotKind {
    GREEDY,  // attacks when a fruit is about to reach its cat's range, lets bombs pass
    RANDOM,  // random touches on both halves
    HUMAN,   // a person's reactions, timing errors and slips, drawn from the seed
};

// How the human bot plays. Each field is set on the command line by the name beside it.
struct HumanTraits {
    double reaction = 0.25;  // reaction: mean seconds from an object's appearance to noticing it
    double spread = 0.07;    // spread: standard deviation of the reaction, seconds
    double error = 0.08;     // error: standard deviation of when a tap lands against the ideal moment
    double hold = 0.18;      // hold: seconds a tap stays down
    double hesitate = 0.06;  // hesitate: chance per object of noticing it late
    double bomb = 0.002;     // bomb: chance per bomb of taking it for a fruit
    int fingers = 2;         // fingers: 1 or 2 held at once
};

struct BotChoice {
    BotChoice() = default;
    // Not explicit: a bare kind plays with the default traits.
    BotChoice(BotKind k) : kind(k) {}
    BotKind kind = BotKind::GREEDY;
    HumanTraits human;
};

// "greedy", "random", "human" or "human:NAME=VALUE,...". Without a value, `error` names what is wrong.
std::optional<BotChoice> parseBotChoice(const std::string& text, std::string& error);
const char* botKindName(BotKind kind);
// The traits as "NAME=VALUE,..." in the order of HumanTraits.
std::string humanTraitsText(const HumanTraits& traits);

}  // namespace harness
