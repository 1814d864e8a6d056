#pragma once

#include "game/GameModeInterface.h"

// The zen rules: a clock of uModeTimePerRound seconds that starts at once and never stands still,
// ordinary fruit only, nothing lost on a miss; a cat attacks only while it has energy left.
class ZenModeInterface : public GameModeInterface {
public:
    ZenModeInterface() = default;
    ~ZenModeInterface() override = default;

    void layerUpdate(float dt) override;
    void sendABatchFruits(float dt) override;
    bool isCutFruit() override;
    bool leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed, unsigned& cutCount) override;
    void setGameModeParam() override;
    void startModeContent() override;
    void stopModeContent() override;
    void overModeContent() override;
    void startSendFruits() override;
    void incExcitingWithTouch() override;
    void timeModeCutDownProc() override;
    void modeTimerProc(float dt) override;
};
