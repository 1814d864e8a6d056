/*
 * Holds the common rules of a game mode: sending fruit, judging it, energy, the round clock and
 * the end of a game. The state lives in the current GameControl layer, which the handlers look up
 * at each call and without which they give up. A running frame goes through layerUpdate: restart
 * attacks, move energy, judge bombs, then judge fruit, and a failed judgement stops the game.
 * Timed rounds go through modeTimerProc, whose counters lead from the ready messages to the
 * countdown and then to the closing step.
 */
#include "game/GameModeInterface.h"

#include <cmath>
#include <cstdio>

#include "common/AssetPaths.h"
#include "eng/action/Actions.h"
#include "eng/app/Director.h"
#include "eng/base/Log.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "fruit/FruitRandom.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "game/JudgeWalk.h"
#include "eng/input/EventDispatcher.h"
#include "eng/scene/Sprite.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/ui/Button.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"
#include "ui/SpeciallyEffect.h"
#include "ui/TextFit.h"
#include "eng/ui/TextBMFont.h"
#include "ui/UIManagerAndMenu.h"
#include "warrior/CatSpriteManager.h"

namespace {

constexpr int kThrowZOrder = 3;
// The energy bar's full scale. It stays 100 when fMaxExcetingValue is tuned: that moves only the
// point where a warrior turns monster, and the bar still shows energy as a percentage.
constexpr float kMaxEnergy = 100.0f;

bool isHeld(const GameControl* layer, WarriorIndex warrior) {
    return (warrior == WARRIOR_WUSHI ? layer->_leftTouchCount : layer->_rightTouchCount) != 0;
}

const eng::Color3B kTimeLabelRest(255, 255, 255);
const eng::Color3B kTimeLabelWarning(255, 128, 0);

// Flashes the time label `times` times between its resting colour and orange, waiting `hold`
// seconds in the resting colour each time. The resting colour is fixed: the label may still be
// orange from the flash before.
void flashTimeLabel(GameControl* layer, unsigned times, float hold) {
    eng::ui::TextBMFont* label = layer->_modeTimeLable;
    if (!label) {
        return;
    }
    // Drops an unfinished flash, so that two of them never tint the label at once.
    label->stopAllActions();
    // One round lasts the hold plus two tints of 0.1 s. The calls below fill their time exactly: 5
    // rounds with 0.8 s make 5 s, from 10 seconds left down to 5, and 10 rounds with 0.3 s make
    // another 5 s.
    auto* flash = eng::Sequence::create(
        {eng::TintTo::create(0.1f, kTimeLabelRest.r, kTimeLabelRest.g, kTimeLabelRest.b), eng::DelayTime::create(hold),
         eng::TintTo::create(0.1f, kTimeLabelWarning.r, kTimeLabelWarning.g, kTimeLabelWarning.b)});
    label->runAction(eng::Repeat::create(flash, times));
}

}  // namespace

// The name goes only into the log. Callers must test for null and choose their own way out, since
// the answer that fits differs between them.
GameControl* GameModeInterface::layerOrLog(const char* operation) {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer) {
        eng::logWarning("exec %s failed, game layer is not init!", operation);
    }
    return layer;
}

// Past means strictly beyond the mouth, towards smaller x for WARRIOR_WUSHI and larger x for the
// other. With the mouth at 200, WARRIOR_WUSHI's fruit at 200 can still be cut and at 199 is
// through.
bool GameModeInterface::hasPassedMouth(WarriorIndex warrior, float x, float mouthX) {
    return warrior == WARRIOR_WUSHI ? x < mouthX : x > mouthX;
}

// Turns a rate per second into a step per frame: 30 at 60 frames gives 0.5. It also serves as a
// guarded division, so a tuned divisor of 0 cannot put an infinite value into the energy.
float GameModeInterface::perFrame(float rate, float divisor) {
    if (divisor > 0) {
        return rate / divisor;
    }
    // What rate / divisor tends to as the divisor falls to 0, clamped to a whole bar of energy.
    return rate > 0 ? kMaxEnergy : rate < 0 ? -kMaxEnergy : 0.0f;
}

// Up to the standard difficulty the interval is flat; above it, it shrinks in a straight line.
// Taking a standard of 1 and a maximum of 3, difficulty 2 gives factor 1 - 1/2, so half of
// fSendIntervalOnce. At 3 the factor would be 0, which is why the result has a lower limit. The
// test of span avoids a division by zero when both marks are tuned to the same value.
float GameModeInterface::classicSendInterval(float difficulty) {
    const float standard = fStandardDifficulty;
    const float span = fMaxDifficultyUnit - standard;
    float factor = standard;
    if (difficulty >= standard && span > 0) {
        factor = standard - (difficulty - standard) / span;
    }
    const float interval = factor * fSendIntervalOnce;
    const float least = minSendInterval();
    return interval < least ? least : interval;
}

void GameModeInterface::setGameModeParam() {
    readTunable(fSendIntervalOnce, "gameControl/fSendIntervalOnce");
    readTunable(uMaxDelayTime, "gameControl/uMaxDelayTime");
    readTunable(fInitDifficulty, "gameControl/fInitDifficulty");
    readTunable(uMaxFruitNumOnce, "gameControl/uMaxFruitNumOnce");
    readTunable(uMinFruitNumOnce, "gameControl/uMinFruitNumOnce");
    readTunable(uLowDifficultyScoreUnit, "gameControl/uLowDifficultyScoreUnit");
    readTunable(fDoubleFruitProbability, "fruitSet/classicMode/fDoubleFruitProbability");
    readTunable(fRejuvenationFruitbase, "fruitSet/classicMode/fRejuvenationFruitbase");
    readTunable(fRejuvenationFruitIncBase, "fruitSet/classicMode/fRejuvenationFruitIncBase");
}

void GameModeInterface::startModeContent() {
    GameControl* layer = layerOrLog("startModeContent");
    if (!layer) {
        return;
    }
    layer->resetHP();
}

void GameModeInterface::startSendFruits() {
    GameControl* layer = layerOrLog("startSendFruits");
    if (!layer) {
        return;
    }
    layer->setLastRunTime(0, WARRIOR_WUSHI);
    layer->setLastRunTime(0, WARRIOR_NIUZAI);
    // Must come before the schedule call, which works out its interval from the difficulty at this
    // moment.
    layer->reflushDifficulty();
    layer->schedule(eng::selector(&GameControl::sendABatchFruits), classicSendInterval(layer->getdifficulty()),
                    eng::kRepeatForever, fSenderdelay);
}

void GameModeInterface::sendABatchFruits(float) {
    GameControl* layer = layerOrLog("sendABatchFruits");
    if (!layer) {
        return;
    }
    FunnySpriteManger* fruit = FunnySpriteManger::getInstance();
    // Above low level 0 both warriors get fruit in every batch; otherwise one of them is drawn for
    // it.
    if (layer->getLowDifficultyLevel() > 0) {
        fruit->addFruits(WARRIOR_WUSHI, layer, kThrowZOrder);
        fruit->addFruits(WARRIOR_NIUZAI, layer, kThrowZOrder);
    } else {
        fruit->addFruits(static_cast<WarriorIndex>(drawBelow(2)), layer, kThrowZOrder);
    }
}

void GameModeInterface::layerUpdate(float) {
    GameControl* layer = layerOrLog("layerUpdate");
    if (!layer) {
        return;
    }
    // Finished one-shot effects are swept paused or not.
    SpeciallyEffect::getInstance()->removeTimeOutEffect(layer);
    if (GameControl::isGamePause()) {
        return;
    }
    // On the first run the tutorial drives the frame until its course period is over.
    if (GameControl::isFirstRun()) {
        GameCourse* course = GameCourse::getInstance(layer);
        if (!course->isCoursePeriodOver()) {
            course->courseProc();
            return;
        }
    }
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    // A death has already been reported by the judgement that caused it. Leaving here keeps later
    // frames from moving energy, restarting attacks or stopping the game again.
    if (cats->getCatState(layer, WARRIOR_WUSHI) == CAT_STATE_DIE ||
        cats->getCatState(layer, WARRIOR_NIUZAI) == CAT_STATE_DIE) {
        return;
    }
    layer->repeateSpeciallyEffect();
    FunnySpriteManger::adjustSuperFruitStar(layer);
    layer->warriorExcitingProc();
    // The bomb check first: a frame in which a bomb ended the game judges no fruit.
    if (!layer->isAvoidBomb()) {
        layer->stopGame(GAME_END_BOMB);
    } else if (!layer->isCutFruit()) {
        layer->stopGame(GAME_END_LIVES);
    }
}

// Each fruit takes one of three ways: it is dropped when its flight is over, judged when it is in
// its own warrior's range, or else handed to fruitFpsProtect. The handlers must set removed when
// the fruit leaves the array, because the walk is still going over that array.
bool GameModeInterface::judgeFruitList(GameControl* layer, unsigned (&cutCounts)[WARRIOR_COUNT]) {
    eng::Array* list = layer->_fruitArray;
    return judgewalk::walk(layer, list, [&](FunnySprite& object, const judgewalk::Ranges& ranges, bool& removed) {
        // A flight that has ended leaves nothing to judge.
        if (!object.isOnScreen()) {
            removed = list->removeObject(&object);
            return false;
        }
        if (judgewalk::meetsOwnRange(object, ranges)) {
            const WarriorIndex warrior = object.getWarrior();
            return leaveOutFruitProc(&object, warrior, removed, cutCounts[warrior]);
        }
        layer->fruitFpsProtect(removed, &object);
        return false;
    });
}

bool GameModeInterface::isCutFruit() {
    GameControl* layer = layerOrLog("isCutFruit");
    if (!layer) {
        return false;
    }
    // Starts at zero for each call, which limits the cutting sound to one per warrior and frame.
    unsigned cutCounts[WARRIOR_COUNT] = {};
    return judgeFruitList(layer, cutCounts);
}

// The warrior's state decides: attacking cuts the fruit, idle lets it through once it is past the
// mouth, and dead judges nothing. The result is true when the warrior is dead or there is no
// layer, and false while play goes on.
bool GameModeInterface::leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed,
                                          unsigned& cutCount) {
    GameControl* layer = layerOrLog("leaveOutFruitProc");
    if (!layer) {
        return true;
    }
    // Taking the fruit out of the array may drop its last other reference, so this one keeps it
    // alive until the method returns.
    eng::RefPtr<FunnySprite> keep(fruit);
    const FunnySpriteType type = fruit->getType();
    const float x = fruit->getFruit()->getBoundingBox().getMidX();
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    const float mouthX = cats->GetMouthPoint(layer, warrior).x;
    FunnySpriteManger* manager = FunnySpriteManger::getInstance();
    GameSound* sound = GameSound::getInstance();

    switch (cats->getCatState(layer, warrior)) {
        case CAT_STATE_ACT: {
            ScoreBoard* board = ScoreBoard::getInstance();
            // The score goes first, because the difficulty is raised from the new total.
            board->addScore(layer, layer->_cutMode[warrior]);
            layer->raiseDifficultyWithScore(board->getScore(layer));
            // Several fruit cut by one warrior in one frame sound once.
            if (cutCount == 0) {
                sound->playWarriorEffect(warrior, FunnySpriteManger::getFruitSoundPath(warrior, type).c_str());
            }
            ++cutCount;
            if (layer->_cutMode[warrior] == WARRIOR_CUT_CALM) {
                manager->splitFruitCalm(fruit, layer, warrior);
            } else {
                manager->splitFruitMonst(fruit, layer, warrior);
            }
            if (FunnySpriteManger::isSuperFruit(type)) {
                FunnySpriteManger::superFruitProcDispatch(layer, type);
            }
            removed = true;
            return false;
        }
        case CAT_STATE_IDLE: {
            // Not past the mouth yet, so the fruit stays in the array and can still be cut in a
            // later frame.
            if (!hasPassedMouth(warrior, x, mouthX)) {
                return false;
            }
            // Got through: the picture flies on and ends with its flight.
            layer->_fruitArray->removeObject(fruit);
            if (FunnySpriteManger::isSuperFruit(type)) {
                FunnySpriteManger::removeFruitStar(layer, fruit);
            }
            removed = true;
            ++FruitTally::current().missed;
            layer->descHP();
            cats->changeWarriorAnimation(layer, warrior, ANIMATION_BRUISE1);
            sound->playWarriorEffect(warrior, asset::kGankSound);
            // Read after descHP, so losing the last life counts at once: HP 1 falls to 0, the
            // warrior dies and the result is true. The bruise animation was set before this, which
            // leaves the change to the dead state as the last one.
            if (GameControl::isGameRunning() && layer->getHP() == 0) {
                cats->changeCatState(layer, warrior, CAT_STATE_DIE);
                return true;
            }
            return false;
        }
        case CAT_STATE_DIE:
            break;
    }
    return true;
}

// The reverse of the fruit rule: attacking a bomb kills the warrior at once whatever lives are
// left, while letting it past costs nothing and only ends its judging. The result is true when the
// bomb went off or there is no layer.
bool GameModeInterface::hitBombProc(FunnySprite* bomb, WarriorIndex warrior, bool& removed) {
    GameControl* layer = layerOrLog("hitBombProc");
    if (!layer) {
        return true;
    }
    eng::RefPtr<FunnySprite> keep(bomb);
    const float x = bomb->getFruit()->getBoundingBox().getMidX();
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    const float mouthX = cats->GetMouthPoint(layer, warrior).x;

    if (cats->getCatState(layer, warrior) == CAT_STATE_ACT) {
        cats->changeCatState(layer, warrior, CAT_STATE_DIE);
        explodeBomb(layer, bomb, warrior, removed);
        return true;
    }
    if (hasPassedMouth(warrior, x, mouthX)) {
        layer->_bombArray->removeObject(bomb);
        removed = true;
    }
    return false;
}

void GameModeInterface::explodeBomb(GameControl* layer, FunnySprite* bomb, WarriorIndex warrior, bool& removed) {
    eng::RefPtr<FunnySprite> keep(bomb);
    GameSound* sound = GameSound::getInstance();
    sound->playWarriorEffect(warrior, FunnySpriteManger::getFruitSoundPath(warrior, FRUIT_BOMB).c_str());
    sound->playWarriorEffect(warrior, asset::kExplodeSound);
    eng::Sprite* picture = bomb->getFruit();
    // Copied by value before the picture is removed, since the blast needs the place after the
    // picture has gone.
    const eng::Vec2 position = picture->getPosition();
    picture->removeFromParentAndCleanup(true);
    if (eng::SkeletonAnimation* blast =
            SpeciallyEffect::getInstance()->playEffectByIndex(layer, EFFECT_EXPLOSION_1, position)) {
        // Only an effect that was really created joins the array; the bomb is removed and tallied
        // either way.
        layer->_timeOutEffects->addObject(blast);
    }
    layer->_bombArray->removeObject(bomb);
    removed = true;
    ++FruitTally::current().bombsHit;
}

// A held warrior spends dec and a resting one gains inc, each independently of the other. With
// fMaxExcetingValue at 100, 99.8 + 0.5 is brought back to 100, and 0.2 - 0.5 to 0.
void GameModeInterface::applyExcitement(GameControl* layer, float inc, float dec) {
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        const auto warrior = static_cast<WarriorIndex>(w);
        float& value = layer->_excetingValue[w];
        value += isHeld(layer, warrior) ? -dec : inc;
        if (value > fMaxExcetingValue) {
            value = kMaxEnergy;
        }
        if (value < 0) {
            value = 0;
        }
    }
}

void GameModeInterface::incExcitingWithTouch() {
    GameControl* layer = layerOrLog("incExcitingWithTouch");
    if (!layer) {
        return;
    }
    float difficulty = layer->getdifficulty();
    const int32_t level = layer->getLowDifficultyLevel();
    float inc;
    float dec;
    // From level 3 on, difficulty steers the energy. Below the middle between standard and maximum
    // it counts as standard. Taking 1 and 3 for those marks, 1.8 counts as 1, while 2.25 has root
    // 1.5, so energy fills 1.5 times as fast and drains at 1/1.5 of the rate.
    if (level >= 3) {
        if (difficulty < (fMaxDifficultyUnit - fStandardDifficulty) / 2 + fStandardDifficulty) {
            difficulty = fStandardDifficulty;
        }
        const float root = std::sqrt(difficulty);
        inc = perFrame(root * fExcetingIncPerSencond, fFps);
        dec = perFrame(perFrame(fExcetingDecPerSencond, root), fFps);
    } else {
        // The lower levels fill more slowly: level 0 at a third of the rate, level 1 at two thirds
        // and level 2 at the full rate. The drain does not depend on the level.
        inc = perFrame((static_cast<float>(level) + 1) * fExcetingIncPerSencond / 3, fFps);
        dec = perFrame(fExcetingDecPerSencond, fFps);
    }
    applyExcitement(layer, inc, dec);
}

void GameModeInterface::stopModeContent() {
    GameControl* layer = layerOrLog("stopModeContent");
    if (!layer) {
        return;
    }
    layer->stopSendFruits();
    haltPlay(layer, asset::kGameOverSound);

    CatSpriteManager* cats = CatSpriteManager::getInstance();
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        const auto warrior = static_cast<WarriorIndex>(w);
        // A dead warrior keeps its state's animation; only a survivor goes back to standing.
        if (cats->getCatState(layer, warrior) != CAT_STATE_DIE) {
            cats->changeWarriorAnimation(layer, warrior, ANIMATION_STAND);
        }
    }
    layer->scheduleOnce(eng::selector(&GameControl::overGame), fStopGameDelay);
    FunnySpriteManger::removeAllFruitStar(layer);
}

void GameModeInterface::haltPlay(GameControl* layer, const char* endSound) {
    if (layer->_pauseButton) {
        layer->_pauseButton->setVisible(false);
    }
    layer->hideWarriorExcetingBar();
    layer->hideWarriorMonstExcetingBar();
    GameControl::setGameStateStop();

    GameSound* sound = GameSound::getInstance();
    sound->stopBGM();
    // The member stays set after the removal, which is why clearSignGuid tests _isInSignInGuid
    // before it removes a listener.
    if (layer->_touchListener) {
        eng::Director::getInstance().getEventDispatcher().removeEventListener(layer->_touchListener);
    }
    sound->playEffect(endSound);
}

void GameModeInterface::overModeContent() {
    GameControl* layer = layerOrLog("overModeContent");
    if (!layer) {
        return;
    }
    // After the very first game the menus' sign-in guide takes the place of the advert.
    if (GameControl::isFirstRun()) {
        UIManagerAndMenu::getInstance()->guideForSignIn(layer);
    } else {
        layer->callAdEvent(ADVERT_EVENT_GAME_OVER);
    }
}

// Time-up alone does not end the round: fruit and bombs still in the arrays must be judged or fly
// out first. A missing layer also counts as stopped.
bool GameModeInterface::checkGameStoped() {
    GameControl* layer = layerOrLog("checkGameStoped");
    if (!layer) {
        return true;
    }
    if (layer->_modeTimeLeft == 0 && layer->_fruitArray->count() == 0 && layer->_bombArray->count() == 0) {
        layer->stopGame(GAME_END_TIME);
        return true;
    }
    return false;
}

void GameModeInterface::modeTimerProc(float) {
    GameControl* layer = layerOrLog("modeTimerProc");
    if (!layer) {
        return;
    }
    // One tick does the work of one phase only. With 3 ready ticks and a clock of 60, ticks 1 to 3
    // get ready, ticks 4 to 63 count down if nothing freezes the clock, and tick 64 closes.
    if (layer->_modeReadyTimeLeft != 0) {
        modeReadyProc();
    } else if (layer->_modeTimeLeft != 0) {
        timeModeCutDownProc();
    } else {
        timeModeLastProc();
    }
}

void GameModeInterface::timeModeLastProc() {
    GameControl* layer = layerOrLog("timeModeLastProc");
    if (!layer) {
        return;
    }
    // The timed events end with the clock: no double score after time-up.
    FunnySpriteManger::endAllSuperEvents(layer);
    layer->stopSendFruits();
    // The timer takes itself off here, so the closing step runs once. Objects already in flight
    // are left for checkGameStoped to wait for.
    layer->unschedule(eng::selector(&GameControl::modeTimerProc));
}

void GameModeInterface::modeReadyProc() {
    GameControl* layer = layerOrLog("modeReadyProc");
    if (!layer) {
        return;
    }
    eng::ui::TextBMFont* label = layer->_modeReadyLable;
    const int32_t count = layer->_modeReadyTimeLeft;
    // The last ready tick shows nothing: 3 gives the round's length, 2 the start call and 1 only
    // lets the counter run out. Without a label the counter still falls, so the round starts all
    // the same.
    if (count > 1 && label) {
        if (count == 3) {
            char text[20] = {};
            std::snprintf(text, sizeof text, "%d S", static_cast<int>(uModeTimePerRound));
            label->setString(text);
        } else if (count == 2) {
            label->setString("Ready go!");
        }
        // Drawn at most at the font's own size, and never wider than the screen.
        const float full = textfit::scaleToFit(label, 1.0f, layer->_visibleSize.width - 2 * textfit::kScreenMargin);
        // Starts at a third of the size and grows to full in 0.15 s; with the 0.75 s wait the
        // message is gone after 0.9 s. The fit is measured after setString, because it depends on
        // the text's width.
        label->setScale(full / 3);
        label->runAction(eng::Sequence::create(
            {eng::Show::create(), eng::ScaleTo::create(0.15f, full), eng::DelayTime::create(0.75f), eng::Hide::create()}));
    }
    layer->_modeReadyTimeLeft = count - 1;
}

void GameModeInterface::showCounDownTime() {
    GameControl* layer = layerOrLog("showCounDownTime");
    if (!layer || !layer->_modeTimeLable) {
        return;
    }
    const int32_t seconds = layer->_modeTimeLeft;
    char text[24] = {};
    // The seconds are padded to two digits: 75 shows as 1:15 and 9 as 0:09.
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    layer->_modeTimeLable->setString(text);
}

void GameModeInterface::timeModeCutDownProc() {
    GameControl* layer = layerOrLog("timeModeCutDownProc");
    if (!layer) {
        return;
    }
    // The clock stands still in slow motion, and its last seconds' ticking with it.
    if (layer->isInSpuerEvent(SUPER_EVENT_FROZEN)) {
        layer->_lastSecondsSound.followClock(false);
        return;
    }
    layer->_lastSecondsSound.followClock(true);
    // The double event counts its seconds here and ends on the tick after its last one.
    if (layer->isInSpuerEvent(SUPER_EVENT_DOUBLE)) {
        // Tested before the decrement: a counter of 2 falls to 1 and then 0 on two ticks, and the
        // third ends the event.
        if (layer->_superEventCounter[SUPER_EVENT_DOUBLE] == 0) {
            FunnySpriteManger::overDoubleFruitEvent(layer);
        }
        layer->_superEventCounter[SUPER_EVENT_DOUBLE] -= 1;
    }
    countDownOneSecond(layer);
}

// modeTimerProc comes here only while the clock is not 0, so it stops at 0. Falling by one at a
// time, it meets 10 and 5 once each. A round that began at 10 would first be tested at 9 and skip
// the first flash.
void GameModeInterface::countDownOneSecond(GameControl* layer) {
    layer->_modeTimeLeft -= 1;
    showCounDownTime();
    if (layer->_modeTimeLeft == 10) {
        flashTimeLabel(layer, 5, 0.8f);
    } else if (layer->_modeTimeLeft == 5) {
        flashTimeLabel(layer, 10, 0.3f);
        layer->_lastSecondsSound.play(asset::kLastSecondsSound);
    }
}
