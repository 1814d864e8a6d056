#pragma once

#include <optional>
#include <string>

namespace harness {

// The autoplay players of --bot and --simulate.
enum class BotKind {
    GREEDY,  // attacks when a fruit is about to reach its cat's range, lets bombs pass
    RANDOM,  // random touches on both halves
};

std::optional<BotKind> botKindFromName(const std::string& name);
const char* botKindName(BotKind kind);

}  // namespace harness
