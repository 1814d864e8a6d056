/*
 * Runs the rules of a game that ends by the clock. GameControl::startGame has the parameters read,
 * the counters filled and the batches scheduled; from then on the frame update judges bombs and
 * fruit, while a separate timer throws the batches. The two meet in the layer's event counters: a
 * cut super fruit starts an event, and the batch step counts it down. Steps shared with other
 * timed rules are in timedmode, and a method that finds no layer does nothing further.
 */
#include "game/ArcadeModeInterface.h"

#include "data/GameParams.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "game/TimedModeSteps.h"
#include "ui/ScoreBoard.h"
#include "ui/SpeciallyEffect.h"
#include "ui/UIManagerAndMenu.h"
#include "warrior/CatSpriteManager.h"

namespace {

// Past the last ready tick (2.5 s with the usual count of 3) and before the first clock tick.
constexpr float kFirstBatchDelay = 3.0f;

}  // namespace

// This must run before startModeContent, which copies uModeReadyTime and uModeTimePerRound into
// the layer's counters. A value read after that would not reach the running game.
void ArcadeModeInterface::setGameModeParam() {
    readTunable(fSendIntervalOnce, "gameControl/arcadeMode/fSendIntervalOnce");
    readTunable(uMaxDelayTime, "gameControl/arcadeMode/uMaxDelayTime");
    readSeconds(uModeTimePerRound, "gameControl/arcadeMode/uModeTimePerRound");
    readSeconds(uModeReadyTime, "gameControl/arcadeMode/uModeReadyTime");
    readTunable(fInitDifficulty, "gameControl/arcadeMode/fInitDifficulty");
    readTunable(uMaxFruitNumOnce, "gameControl/arcadeMode/uMaxFruitNumOnce");
    readTunable(uMinFruitNumOnce, "gameControl/arcadeMode/uMinFruitNumOnce");
    readTunable(uMaxBombNumOnce, "gameControl/arcadeMode/uMaxBombNumOnce");
    readTunable(uMinBombNumOnce, "gameControl/arcadeMode/uMinBombNumOnce");
    readTunable(uScoreBombDescUnit, "gameControl/arcadeMode/uScoreBombDescUnit");
    readTunable(uScoreFruitDescUnit, "gameControl/arcadeMode/uScoreFruitDescUnit");
    readTunable(fMinFrozenTimeScale, "gameControl/arcadeMode/fMinFrozenTimeScale");
    readTunable(tagTimeCutDown, "tagManager/tagTimeMode/tagTimeCutDown");
    readTunable(tagLableTimeModeReady, "tagManager/tagTimeMode/tagLableTimeModeReady");
    readTunable(fJetFruitProbability, "fruitSet/arcadeMode/fJetFruitProbability");
    readTunable(fFrozenFruitProbability, "fruitSet/arcadeMode/fFrozenFruitProbability");
    readTunable(fDoubleFruitProbability, "fruitSet/arcadeMode/fDoubleFruitProbability");
    readTunable(fExcetingIncPerSencond, "warriorProperty/arcadeMode/fExcetingIncPerSencond");
    readTunable(fExcetingDecPerSencond, "warriorProperty/arcadeMode/fExcetingDecPerSencond");
    readTunable(fAttackRangeWidth, "warriorProperty/arcadeMode/fAttackRangeWidth");
    readTunable(fAttackRangeHeight, "warriorProperty/arcadeMode/fAttackRangeHeight");
}

void ArcadeModeInterface::startModeContent() {
    GameControl* layer = layerOrLog("startModeContent");
    if (!layer) {
        return;
    }
    layer->_modeReadyTimeLeft = static_cast<int32_t>(uModeReadyTime);
    layer->_modeTimeLeft = static_cast<int32_t>(uModeTimePerRound);
    UIManagerAndMenu::getInstance()->createArcadeUI(layer);
    showCounDownTime();
    // The first tick comes after half a second and the rest a second apart. With a ready count of
    // 3 the ready ticks fall at 0.5, 1.5 and 2.5 s, and the clock's first tick at 3.5 s.
    layer->schedule(eng::selector(&GameControl::modeTimerProc), 1.0f, eng::kRepeatForever, 0.5f);
}

void ArcadeModeInterface::startSendFruits() {
    if (GameControl* layer = layerOrLog("startSendFruits")) {
        // startGame calls this directly after startModeContent, so the delay and the timer's ticks
        // count from the same moment. Changing the timer's first delay or the ready count means
        // checking kFirstBatchDelay again.
        timedmode::scheduleBatches(layer, kFirstBatchDelay);
    }
}

void ArcadeModeInterface::sendABatchFruits(float) {
    GameControl* layer = layerOrLog("ArcadeModeInterface::sendABatchFruits");
    if (!layer || timedmode::throwingIsOver(layer)) {
        return;
    }
    // Slow motion outlasts its batches until the air is clear; nothing is thrown meanwhile.
    if (layer->isInSpuerEvent(SUPER_EVENT_FROZEN) && layer->_superEventCounter[SUPER_EVENT_FROZEN] == 0) {
        // This call may leave the event on, because it ends only with no fruit and no bomb in the
        // air, so the state is asked again. Returning here also holds the countdown of a running
        // jet event, since no batch was thrown.
        FunnySpriteManger::overFrozenFruitEvent(layer);
        if (layer->isInSpuerEvent(SUPER_EVENT_FROZEN)) {
            return;
        }
    }
    timedmode::throwAtBoth(layer);
    // The jet and frozen events last a number of batches; the double event counts clock seconds.
    for (int slot = 0; slot < SUPER_EVENT_SLOTS; ++slot) {
        // Skipping a slot at 0 keeps its count from going below zero and lets the end dispatch run
        // once per countdown.
        if (slot == SUPER_EVENT_DOUBLE || layer->_superEventCounter[slot] == 0) {
            continue;
        }
        // The count drops after the throw, so the last counted batch still leaves while its event
        // is on. From a count of 2, one batch leaves 1 and the next leaves 0, which dispatches the
        // end.
        layer->_superEventCounter[slot] -= 1;
        if (layer->_superEventCounter[slot] == 0) {
            FunnySpriteManger::superEventOverDispatch(layer, static_cast<SuperEventType>(slot));
        }
    }
}

void ArcadeModeInterface::layerUpdate(float) {
    GameControl* layer = layerOrLog("ArcadeModeInterface::layerUpdate");
    // When frameGoesOn refuses the frame, nothing below runs, so no bomb or fruit is judged in it.
    if (!layer || !timedmode::frameGoesOn(*this, layer)) {
        return;
    }
    layer->repeateSpeciallyEffect();
    FunnySpriteManger::adjustSuperFruitStar(layer);
    layer->warriorExcitingProc();
    // Only the clock ends an arcade game.
    layer->isAvoidBomb();
    // Bombs are walked before fruit, and both results are dropped because neither may end the game
    // here.
    layer->isCutFruit();
}

bool ArcadeModeInterface::isCutFruit() {
    GameControl* layer = layerOrLog("isCutFruit");
    return layer && timedmode::cutFruitPerAttack(*this, layer);
}

bool ArcadeModeInterface::leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed,
                                            unsigned& cutCount) {
    GameControl* layer = layerOrLog("leaveOutFruitProc");
    if (!layer) {
        return true;
    }
    // The kind is copied first because judgeFruit can report the fruit as removed; the branches
    // below use the copy and never touch the object again.
    const FunnySpriteType type = fruit->getType();
    switch (timedmode::judgeFruit(layer, fruit, warrior, removed, cutCount)) {
        case timedmode::Judgement::CUT:
            // The bomb kind itself does not count as super, since isSuperFruit accepts only kinds
            // after FRUIT_BOMB.
            if (FunnySpriteManger::isSuperFruit(type)) {
                FunnySpriteManger::superFruitProcDispatch(layer, type);
            }
            return false;
        case timedmode::Judgement::MISSED:
            ScoreBoard::getInstance()->deductArcadeScore(layer, type);
            SpeciallyEffect::getInstance()->loseScoringEffect(layer, type, warrior);
            return false;
        case timedmode::Judgement::LEFT_ALONE:
            return false;
        case timedmode::Judgement::STOP:
            break;
    }
    // Only a STOP judgement gets here; a cut, a miss and a fruit left alone have each returned
    // false.
    return true;
}

bool ArcadeModeInterface::hitBombProc(FunnySprite* bomb, WarriorIndex warrior, bool& removed) {
    GameControl* layer = layerOrLog("hitBombProc");
    if (!layer) {
        return true;
    }
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    // Only a warrior in the act state sets the bomb off under the arcade rule; in any other state
    // the base class decides what happens.
    if (cats->getCatState(layer, warrior) != CAT_STATE_ACT) {
        return GameModeInterface::hitBombProc(bomb, warrior, removed);
    }
    explodeBomb(layer, bomb, warrior, removed);
    // The warrior does not die: the bomb costs points and the game goes on.
    ScoreBoard::getInstance()->deductArcadeScore(layer, FRUIT_BOMB);
    // The kind is passed as a constant, so the bomb is not read again after explodeBomb.
    SpeciallyEffect::getInstance()->loseScoringEffect(layer, FRUIT_BOMB, warrior);
    return true;
}

void ArcadeModeInterface::incExcitingWithTouch() {
    if (GameControl* layer = layerOrLog("incExcitingWithTouch")) {
        timedmode::applyStandardExcitement(layer);
    }
}

void ArcadeModeInterface::stopModeContent() {
    if (GameControl* layer = layerOrLog("stopModeContent")) {
        timedmode::stopContent(layer);
        // The stars go at the stop, because overGame later empties the fruit, bomb and fragment
        // lists but not the star list.
        FunnySpriteManger::removeAllFruitStar(layer);
    }
}

// GameControl::overGame calls this after the final score is recorded and shown, and releases the
// mode object straight afterwards, so this is the last step that can still use its parameters.
void ArcadeModeInterface::overModeContent() {
    if (GameControl* layer = layerOrLog("overModeContent")) {
        timedmode::overContent(layer);
    }
}
