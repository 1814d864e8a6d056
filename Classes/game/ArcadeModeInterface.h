#pragma once

#include "game/GameModeInterface.h"

// The arcade rules: a ready count, then a clock of uModeTimePerRound seconds; no lives, both cats
// get a batch every send interval, misses and bombs cost points, and the super-fruit events run.
// The clock machinery is inherited unchanged.
class ArcadeModeInterface : public GameModeInterface {
public:
    ArcadeModeInterface() = default;
    ~ArcadeModeInterface() override = default;

    void layerUpdate(float dt) override;
    void sendABatchFruits(float dt) override;
    bool hitBombProc(FunnySprite* bomb, WarriorIndex warrior, bool& removed) override;
    bool isCutFruit() override;
    bool leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed, unsigned& cutCount) override;
    void setGameModeParam() override;
    void startModeContent() override;
    void stopModeContent() override;
    void overModeContent() override;
    void startSendFruits() override;
    void incExcitingWithTouch() override;
};
