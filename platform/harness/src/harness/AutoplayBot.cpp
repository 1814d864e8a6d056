/*
 * Builds the bot that a parsed choice names; the random and human bots are given the seed, while
 * the greedy one is made without it.
 */
#include "harness/AutoplayBot.h"

#include "harness/GreedyBot.h"
#include "harness/HumanBot.h"
#include "harness/RandomBot.h"

namespace harness {

std::unique_ptr<AutoplayBot> makeAutoplayBot(const BotChoice& choice, unsigned long seed) {
    switch (choice.kind) {
        case BotKind::RANDOM: return std::make_unique<RandomBot>(seed);
        case BotKind::HUMAN: return std::make_unique<HumanBot>(choice.human, seed);
        case BotKind::GREEDY: break;
    }
    return std::make_unique<GreedyBot>();
}

}  // namespace harness
