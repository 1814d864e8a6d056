#pragma once

#include <cstdint>

class GameControl;

// What the run report counts about thrown objects since the counters were last reset.
struct FruitTally {
    uint32_t thrown = 0;       // fruit, super fruit and bombs
    uint32_t bombsThrown = 0;
    uint32_t cut = 0;          // fruit cut by a warrior
    uint32_t missed = 0;       // fruit that got past an idle warrior
    uint32_t bombsHit = 0;     // bombs gone off at an attacking warrior

    static FruitTally& current();
    void reset() { *this = FruitTally(); }
};

// Objects on the game layer's lists right now.
struct FruitsInFlight {
    uint32_t fruit = 0;
    uint32_t bombs = 0;
    uint32_t pieces = 0;

    static FruitsInFlight of(const GameControl* control);
};
