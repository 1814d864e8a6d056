/*
 * Reads the text that picks a bot, such as "human:reaction=0.3,fingers=2", and writes a human
 * bot's traits back in the same NAME=VALUE form. One table drives the name lookup, the range
 * check, the error messages and the output, so a new real-valued trait needs only its field and a
 * row there. Parsing stops at the first bad item with one message in `error`, and the half-filled
 * choice is dropped.
 */
#include "harness/BotChoice.h"

#include <cmath>
#include <cstdio>

#include "harness/NumberText.h"

namespace harness {

namespace {

struct Trait {
    const char* name;
    // Parsing and printing reach the field through this pointer; null sends both to the int
    // `fingers` and makes parsing demand a whole value.
    double HumanTraits::*real;  // null for the finger count
    double low, high;
};

// The accepted range of each trait; a reaction or hold of zero would be no person.
constexpr Trait kTraits[] = {
    {"reaction", &HumanTraits::reaction, 0.05, 5}, {"spread", &HumanTraits::spread, 0, 2},
    {"error", &HumanTraits::error, 0, 2},          {"hold", &HumanTraits::hold, 0.02, 2},
    {"hesitate", &HumanTraits::hesitate, 0, 1},    {"bomb", &HumanTraits::bomb, 0, 1},
    {"fingers", nullptr, 1, 2},
};

std::string traitNames() {
    std::string names;
    for (const Trait& trait : kTraits) {
        names += names.empty() ? "" : ", ";
        names += trait.name;
    }
    return names;
}

std::string formatNumber(double v) {
    char text[32];
    // %g keeps six significant digits, so 0.1234567 comes out as 0.123457.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// One "NAME=VALUE" of a human bot's settings into `traits`; false with `error` filled.
bool setTrait(const std::string& item, HumanTraits& traits, std::string& error) {
    const auto eq = item.find('=');
    const std::string name = item.substr(0, eq);
    const Trait* trait = nullptr;
    for (const Trait& t : kTraits) {
        if (name == t.name) trait = &t;
    }
    if (!trait) {
        error = "unknown human bot setting '" + name + "' (settings: " + traitNames() + ")";
        return false;
    }
    // An item without '=' leaves `v` empty, so it ends in the range error below with an empty
    // value shown.
    const auto v = eq == std::string::npos ? std::nullopt : parseDecimalNumber(item.substr(eq + 1));
    // fingers=2.0 passes and fingers=1.5 does not; real traits skip this test.
    const bool whole = trait->real || (v && *v == std::floor(*v));
    if (!v || !whole || *v < trait->low || *v > trait->high) {
        error = "human bot setting " + name + ": expected " + (trait->real ? "a number" : "a whole number") +
                " from " + formatNumber(trait->low) + " to " + formatNumber(trait->high) + ", got '" +
                (eq == std::string::npos ? std::string() : item.substr(eq + 1)) + "'";
        return false;
    }
    if (trait->real) {
        traits.*(trait->real) = *v;
    } else {
        // The value is already known to be whole and within 1 to 2, so the cast loses nothing.
        traits.fingers = static_cast<int>(*v);
    }
    return true;
}

}  // namespace

std::optional<BotChoice> parseBotChoice(const std::string& text, std::string& error) {
    const auto colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    if (kind == "greedy" || kind == "random") {
        if (colon != std::string::npos) {
            error = "the " + kind + " bot takes no settings, got '" + text + "'";
            return std::nullopt;
        }
        return BotChoice(kind == "greedy" ? BotKind::GREEDY : BotKind::RANDOM);
    }
    if (kind != "human") {
        error = "expected greedy, random or human[:NAME=VALUE,...], got '" + text + "'";
        return std::nullopt;
    }
    BotChoice choice(BotKind::HUMAN);
    if (colon == std::string::npos) {
        return choice;
    }
    std::size_t from = colon + 1;
    // Each pass takes one item, so a name given twice keeps its last value. "human:" and a
    // trailing comma both yield an empty item, which is refused as an unknown setting.
    while (true) {
        const auto comma = text.find(',', from);
        if (!setTrait(text.substr(from, comma - from), choice.human, error)) {
            return std::nullopt;
        }
        if (comma == std::string::npos) {
            return choice;
        }
        from = comma + 1;
    }
}

const char* botKindName(BotKind kind) {
    switch (kind) {
        case BotKind::RANDOM: return "random";
        case BotKind::HUMAN: return "human";
        case BotKind::GREEDY: break;
    }
    return "greedy";
}

std::string humanTraitsText(const HumanTraits& traits) {
    std::string text;
    for (const Trait& trait : kTraits) {
        text += text.empty() ? "" : ",";
        text += std::string(trait.name) + "=" +
                formatNumber(trait.real ? traits.*(trait.real) : static_cast<double>(traits.fingers));
    }
    return text;
}

}  // namespace harness
