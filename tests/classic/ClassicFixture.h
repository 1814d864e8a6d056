#pragma once

#include "support/ModeRulesFixture.h"

// A classic game in progress, one rule at a time.
class ClassicTest : public ModeRulesTest {
protected:
    void SetUp() override { startRules(GAME_MODE_CLASSIC); }

    // Towards the inside of the attack range, which lies on the far side of the mouth from the warrior.
    static float inward(WarriorIndex warrior, float distance) {
        return warrior == WARRIOR_WUSHI ? distance : -distance;
    }
};
