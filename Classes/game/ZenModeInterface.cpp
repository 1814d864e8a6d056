/*
 * Runs a zen round on the game layer: it loads the tunables, starts a clock timer and a throwing
 * timer, and moves attacks, energy and cuts on each frame. The class holds no state of its own, so
 * every operation but the loading of tunables fetches the layer first and gives up without one.
 * Most of the work is passed to the timedmode steps, and this class adds the choices that are
 * zen's own. setGameModeParam has to come first, as the clock and the throwing interval are read
 * from its tunables when they start.
 */
#include "game/ZenModeInterface.h"

#include "data/GameParams.h"
#include "game/GameControl.h"
#include "game/TimedModeSteps.h"
#include "ui/UIManagerAndMenu.h"

namespace {

// With an interval of 2 seconds the batches come at 0.5, 2.5, 4.5 and so on.
constexpr float kFirstBatchDelay = 0.5f;

}  // namespace

// These tunables are shared variables, not members: the energy rates, for one, reach
// applyStandardExcitement this way.
void ZenModeInterface::setGameModeParam() {
    readTunable(fSendIntervalOnce, "gameControl/zenMode/fSendIntervalOnce");
    readTunable(uMaxDelayTime, "gameControl/zenMode/uMaxDelayTime");
    readSeconds(uModeTimePerRound, "gameControl/zenMode/uModeTimePerRound");
    // Zen has no difficulty key of its own.
    readTunable(fInitDifficulty, "gameControl/arcadeMode/fInitDifficulty");
    readTunable(uMaxFruitNumOnce, "gameControl/zenMode/uMaxFruitNumOnce");
    readTunable(uMinFruitNumOnce, "gameControl/zenMode/uMinFruitNumOnce");
    readTunable(tagTimeCutDown, "tagManager/tagTimeMode/tagTimeCutDown");
    readTunable(tagLableTimeModeReady, "tagManager/tagTimeMode/tagLableTimeModeReady");
    readTunable(fExcetingIncPerSencond, "warriorProperty/zenMode/fExcetingIncPerSencond");
    readTunable(fExcetingDecPerSencond, "warriorProperty/zenMode/fExcetingDecPerSencond");
    readTunable(fAttackRangeWidth, "warriorProperty/zenMode/fAttackRangeWidth");
    readTunable(fAttackRangeHeight, "warriorProperty/zenMode/fAttackRangeHeight");
    readTunable(fLowExcetingValue, "warriorProperty/zenMode/fLowExcetingValue");
}

void ZenModeInterface::startModeContent() {
    GameControl* layer = layerOrLog("startModeContent");
    if (!layer) {
        return;
    }
    // The round length is copied once, so changing the tunable later does not touch a running
    // clock. It is set before showCounDownTime so that the full time is there to show.
    layer->_modeTimeLeft = static_cast<int32_t>(uModeTimePerRound);
    UIManagerAndMenu::getInstance()->createZenUI(layer);
    showCounDownTime();
    // The first tick comes after half a second, then one each second. A round of 60 is counted
    // down by the ticks from 0.5 to 59.5 seconds, and the tick at 60.5 finds zero and runs the end
    // of time.
    layer->schedule(eng::selector(&GameControl::modeTimerProc), 1.0f, eng::kRepeatForever, 0.5f);
}

void ZenModeInterface::modeTimerProc(float) {
    GameControl* layer = layerOrLog("modeTimerProc");
    if (!layer) {
        return;
    }
    // No ready phase: the first tick already counts down.
    if (layer->_modeTimeLeft != 0) {
        timeModeCutDownProc();
    } else {
        timeModeLastProc();
    }
}

void ZenModeInterface::timeModeCutDownProc() {
    // No slow motion and no double event in zen: every tick counts.
    if (GameControl* layer = layerOrLog("timeModeCutDownProc")) {
        countDownOneSecond(layer);
    }
}

void ZenModeInterface::startSendFruits() {
    if (GameControl* layer = layerOrLog("startSendFruits")) {
        timedmode::scheduleBatches(layer, kFirstBatchDelay);
    }
}

void ZenModeInterface::sendABatchFruits(float) {
    GameControl* layer = layerOrLog("ArcadeModeInterface::sendABatchFruits");
    // The layer is tested first because throwingIsOver uses it. Once the game has stopped, that
    // call also ends the timer behind this tick.
    if (layer && !timedmode::throwingIsOver(layer)) {
        timedmode::throwAtBoth(layer);
    }
}

void ZenModeInterface::layerUpdate(float) {
    GameControl* layer = layerOrLog("ArcadeModeInterface::layerUpdate");
    // On the frame that ends the game nothing below runs: no repeated attack, no energy step and
    // no cut.
    if (!layer || !timedmode::frameGoesOn(*this, layer)) {
        return;
    }
    // A held side repeats its attack only while its cat has energy (repeateSpeciallyEffect).
    layer->repeateSpeciallyEffect();
    layer->warriorExcitingProc();
    layer->isCutFruit();
}

bool ZenModeInterface::isCutFruit() {
    GameControl* layer = layerOrLog("isCutFruit");
    // Here false means stop, so a missing layer ends the judging.
    return layer && timedmode::cutFruitPerAttack(*this, layer);
}

bool ZenModeInterface::leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed,
                                         unsigned& cutCount) {
    GameControl* layer = layerOrLog("leaveOutFruitProc");
    if (!layer) {
        // Here true means stop, the reverse of isCutFruit.
        return true;
    }
    // A miss costs nothing in zen beyond the bruise and its sound.
    return timedmode::judgeFruit(layer, fruit, warrior, removed, cutCount) == timedmode::Judgement::STOP;
}

void ZenModeInterface::incExcitingWithTouch() {
    if (GameControl* layer = layerOrLog("incExcitingWithTouch")) {
        timedmode::applyStandardExcitement(layer);
    }
}

void ZenModeInterface::stopModeContent() {
    if (GameControl* layer = layerOrLog("stopModeContent")) {
        timedmode::stopContent(layer);
    }
}

void ZenModeInterface::overModeContent() {
    if (GameControl* layer = layerOrLog("overModeContent")) {
        timedmode::overContent(layer);
    }
}
