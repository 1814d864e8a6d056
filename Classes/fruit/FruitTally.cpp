/*
 * Holds one set of throw and cut counters for the whole program, and reads the current list sizes
 * off the game layer, where a missing layer or list counts as 0.
 */
#include "fruit/FruitTally.h"

#include "eng/base/Containers.h"
#include "game/GameControl.h"

FruitTally& FruitTally::current() {
    static FruitTally tally;
    return tally;
}

FruitsInFlight FruitsInFlight::of(const GameControl* control) {
    FruitsInFlight inFlight;
    if (!control) {
        return inFlight;
    }
    const auto countOf = [](const eng::Array* list) { return list ? static_cast<uint32_t>(list->count()) : 0u; };
    inFlight.fruit = countOf(control->_fruitArray);
    inFlight.bombs = countOf(control->_bombArray);
    inFlight.pieces = countOf(control->_fragmentArray);
    return inFlight;
}
