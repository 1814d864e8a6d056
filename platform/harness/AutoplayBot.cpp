/*
 * Maps a bot's name to its kind and back, and a kind to a new player; an unknown name gives an
 * empty optional, so the caller decides what to report.
 */
#include "harness/AutoplayBot.h"

#include "harness/GreedyBot.h"
#include "harness/RandomBot.h"

namespace harness {

std::optional<BotKind> botKindFromName(const std::string& name) {
    if (name == "greedy") return BotKind::GREEDY;
    if (name == "random") return BotKind::RANDOM;
    return std::nullopt;
}

const char* botKindName(BotKind kind) {
    return kind == BotKind::RANDOM ? "random" : "greedy";
}

std::unique_ptr<AutoplayBot> makeAutoplayBot(BotKind kind, unsigned long seed) {
    if (kind == BotKind::RANDOM) {
        return std::make_unique<RandomBot>(seed);
    }
    return std::make_unique<GreedyBot>();
}

}  // namespace harness
