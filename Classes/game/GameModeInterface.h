#pragma once

#include "base/Ref.h"
#include "common/GameEnums.h"

class FunnySprite;
class GameControl;

// The rules of one game, and the classic mode itself. It keeps no state: everything it reads or
// changes belongs to the game layer, fetched at the start of every operation. The timed modes
// derive from it and inherit the clock machinery (ready count, countdown, end of time).
class GameModeInterface : public eng::Ref {
public:
    GameModeInterface() = default;
    ~GameModeInterface() override = default;

    virtual void layerUpdate(float dt);
    virtual void sendABatchFruits(float dt);
    virtual void showCounDownTime();
    // True when the game must stop.
    virtual bool hitBombProc(FunnySprite* bomb, WarriorIndex warrior, bool& removed);
    // False when the game must stop.
    virtual bool isCutFruit();
    // True when the game must stop.
    virtual bool leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed, unsigned& cutCount);
    virtual void setGameModeParam();
    virtual void startModeContent();
    virtual void stopModeContent();
    virtual void overModeContent();
    virtual void startSendFruits();
    virtual void incExcitingWithTouch();
    // True when it stopped the game.
    virtual bool checkGameStoped();
    virtual void timeModeCutDownProc();
    virtual void timeModeLastProc();
    virtual void modeReadyProc();
    virtual void modeTimerProc(float dt);

    // The classic throw interval at a difficulty, at least fMinSendInterval.
    static float classicSendInterval(float difficulty);
    // Whether an object whose box is centred at x has passed warrior w's mouth at mouthX.
    static bool hasPassedMouth(WarriorIndex warrior, float x, float mouthX);
    // Per-frame energy: a held side loses `dec`, a free one gains `inc`; kept within 0..100.
    static void applyExcitement(GameControl* layer, float inc, float dec);
    // rate / divisor, or 0 when the divisor (a tunable, possibly 0 in a broken file) is not positive.
    static float perFrame(float rate, float divisor);

protected:
    // Walks the fruit list once, judging each fruit against its own warrior with this mode's
    // leaveOutFruitProc; cutCounts gets the cuts per warrior. False when a judgement stops the game.
    bool judgeFruitList(GameControl* layer, unsigned (&cutCounts)[WARRIOR_COUNT]);
    // Flashes the time label `times` times, waiting `hold` seconds in its colour each time.
    static void flashTimeLabel(GameControl* layer, unsigned times, float hold);
};
