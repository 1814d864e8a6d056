#include "game/ZenModeInterface.h"

#include "base/Log.h"
#include "data/GameParams.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "game/TimedModeSteps.h"
#include "ui/GameSound.h"
#include "ui/SpeciallyEffect.h"
#include "ui/UIManagerAndMenu.h"

namespace {

constexpr int kThrowZOrder = 3;
constexpr float kFirstBatchDelay = 0.5f;

}  // namespace

void ZenModeInterface::setGameModeParam() {
    readTunable(fSendIntervalOnce, "gameControl/zenMode/fSendIntervalOnce");
    readTunable(uMaxDelayTime, "gameControl/zenMode/uMaxDelayTime");
    readTunable(uModeTimePerRound, "gameControl/zenMode/uModeTimePerRound");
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
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec startModeContent failed, game layer is not init!");
        return;
    }
    layer->_modeTimeLeft = static_cast<int32_t>(uModeTimePerRound);
    UIManagerAndMenu::getInstance()->createZenUI(layer);
    showCounDownTime();
    layer->schedule(eng::selector(&GameControl::modeTimerProc), 1.0f, eng::kRepeatForever, 0.5f);
}

void ZenModeInterface::modeTimerProc(float) {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec modeTimerProc failed, game layer is not init!");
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
    GameControl* layer = GameControl::getCurLayer();
    layer->_modeTimeLeft -= 1;
    showCounDownTime();
    if (layer->_modeTimeLeft == 10) {
        flashTimeLabel(layer, 5, 0.8f);
    } else if (layer->_modeTimeLeft == 5) {
        flashTimeLabel(layer, 10, 0.3f);
        GameSound::getInstance()->playEffect("sound/fruitevent/gameover_10_sec.mp3");
    }
}

void ZenModeInterface::startSendFruits() {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec startSendFruits failed, game layer is not init!");
        return;
    }
    layer->schedule(eng::selector(&GameControl::sendABatchFruits), timedmode::sendInterval(), eng::kRepeatForever,
                    kFirstBatchDelay);
}

void ZenModeInterface::sendABatchFruits(float) {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec ArcadeModeInterface::sendABatchFruits failed, game layer is not init!");
        return;
    }
    if (GameControl::isGameStoped()) {
        layer->unschedule(eng::selector(&GameControl::sendABatchFruits));
        return;
    }
    FunnySpriteManger* fruit = FunnySpriteManger::getInstance();
    fruit->addFruits(WARRIOR_NIUZAI, layer, kThrowZOrder);
    fruit->addFruits(WARRIOR_WUSHI, layer, kThrowZOrder);
}

void ZenModeInterface::layerUpdate(float) {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec ArcadeModeInterface::layerUpdate failed, game layer is not init!");
        return;
    }
    SpeciallyEffect::getInstance()->removeTimeOutEffect(layer);
    if (GameControl::isGameStoped() || GameControl::isGamePause()) {
        return;
    }
    if (checkGameStoped()) {
        return;
    }
    // A held side repeats its attack only while its cat has energy (repeateSpeciallyEffect).
    layer->repeateSpeciallyEffect();
    layer->warriorExcitingProc();
    layer->isCutFruit();
}

bool ZenModeInterface::isCutFruit() {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        return true;
    }
    unsigned cutCounts[WARRIOR_COUNT] = {};
    if (!judgeFruitList(layer, cutCounts)) {
        return false;
    }
    timedmode::reportCuts(layer, cutCounts);
    return true;
}

bool ZenModeInterface::leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed,
                                         unsigned& cutCount) {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec leaveOutFruitProc failed, game layer is not init!");
        return true;
    }
    // A miss costs nothing in zen beyond the bruise and its sound.
    return timedmode::judgeFruit(layer, fruit, warrior, removed, cutCount) == timedmode::Judgement::STOP;
}

void ZenModeInterface::incExcitingWithTouch() {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec incExcitingWithTouch failed, game layer is not init!");
        return;
    }
    timedmode::applyStandardExcitement(layer);
}

void ZenModeInterface::stopModeContent() {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec stopModeContent failed, game layer is not init!");
        return;
    }
    timedmode::stopContent(layer);
}

void ZenModeInterface::overModeContent() {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::log("exec overModeContent failed, game layer is not init!");
        return;
    }
    timedmode::overContent(layer);
}
