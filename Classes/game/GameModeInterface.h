#pragma once

#include "eng/base/Ref.h"
#include "common/GameEnums.h"

class FunnySprite;
class GameControl;

// The rules of one game, and the classic mode itself. It keeps no state: everything it reads or
// changes belongs to the game layer, fetched at the start of every operation. Without a game layer
// every operation logs "exec <operation> failed, game layer is not init!" and does nothing; one
// that answers says the game must stop (checkGameStoped: there is no game to go on). The timed modes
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

    // The classic throw interval at a difficulty, at least minSendInterval().
    static float classicSendInterval(float difficulty);
    // Whether an object whose box is centred at x has passed warrior w's mouth at mouthX.
    static bool hasPassedMouth(WarriorIndex warrior, float x, float mouthX);
    // Per-frame energy: a held side loses `dec`, a free one gains `inc`; kept within 0..100.
    static void applyExcitement(GameControl* layer, float inc, float dec);
    // rate / divisor; when the divisor (a tunable, possibly 0 in a broken file) is not positive,
    // what that tends to: a whole bar of energy per frame, signed as the rate.
    static float perFrame(float rate, float divisor);
    // The end of play every mode shares: no pause button, no bars, the stop state, no music, no
    // more touches, then the mode's end sound.
    static void haltPlay(GameControl* layer, const char* endSound);
    // Walks the fruit list once, judging each fruit in its own warrior's range with this mode's
    // leaveOutFruitProc and dropping finished flights; cutCounts gets the cuts per warrior. False
    // when a judgement stops the game.
    bool judgeFruitList(GameControl* layer, unsigned (&cutCounts)[WARRIOR_COUNT]);

protected:
    // The current game layer; without one, logs "exec <operation> failed, game layer is not init!".
    static GameControl* layerOrLog(const char* operation);
    // A bomb going off at an attacking warrior: its sounds, the blast, off the bomb list.
    static void explodeBomb(GameControl* layer, FunnySprite* bomb, WarriorIndex warrior, bool& removed);
    // One second off the clock, shown, with the label flashing through the last ten.
    void countDownOneSecond(GameControl* layer);
};
