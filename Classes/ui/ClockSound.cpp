#include "ui/ClockSound.h"

#include "ui/GameSound.h"

ClockSound::~ClockSound() {
    // A warning held under a pause must not keep its channel once the game is gone.
    if (_held) GameSound::getInstance()->stopEffect(_id);
}

void ClockSound::play(const char* path) {
    _id = GameSound::getInstance()->playEffect(path);
    _held = false;
}

void ClockSound::followClock(bool clockRuns) {
    if (_id == 0 || _held == !clockRuns) return;
    _held = !clockRuns;
    GameSound::getInstance()->holdEffect(_id, _held);
}
