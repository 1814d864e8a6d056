/*
 * Carries out the steps a timed mode hands over, working on the game layer and the shared
 * tunables. A frame opens with frameGoesOn. cutFruitPerAttack then has the mode walk its fruit
 * list, and the mode's own leaveOutFruitProc can hand each fruit back to judgeFruit; the counts
 * gathered on the way are scored after the walk. Throwing runs on a repeating timer that
 * scheduleBatches starts and throwingIsOver or stopContent ends.
 */
#include "game/TimedModeSteps.h"

#include <cmath>

#include "common/AssetPaths.h"
#include "eng/base/Containers.h"
#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "game/GameModeInterface.h"
#include "eng/scene/Sprite.h"
#include "ui/GameSound.h"
#include "ui/SpeciallyEffect.h"
#include "eng/ui/TextBMFont.h"
#include "warrior/CatSpriteManager.h"

namespace timedmode {

namespace {

constexpr int kThrowZOrder = 3;

}  // namespace

Judgement judgeFruit(GameControl* layer, FunnySprite* fruit, WarriorIndex warrior, bool& removed,
                     unsigned& cutCount) {
    // Leaving the fruit list may drop a reference to the fruit, which is still needed below for
    // its star.
    eng::RefPtr<FunnySprite> keep(fruit);
    const FunnySpriteType type = fruit->getType();
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    GameSound* sound = GameSound::getInstance();
    switch (cats->getCatState(layer, warrior)) {
        case CAT_STATE_ACT: {
            // The count is still zero only at a warrior's first cut of the walk: three fruit cut
            // in one frame give one sound and a count of 3.
            if (cutCount == 0) {
                sound->playWarriorEffect(warrior, FunnySpriteManger::getFruitSoundPath(warrior, type).c_str());
            }
            ++cutCount;
            FunnySpriteManger* manager = FunnySpriteManger::getInstance();
            if (layer->_cutMode[warrior] == WARRIOR_CUT_CALM) {
                manager->splitFruitCalm(fruit, layer, warrior);
            } else {
                manager->splitFruitMonst(fruit, layer, warrior);
            }
            removed = true;
            return Judgement::CUT;
        }
        case CAT_STATE_IDLE: {
            const float x = fruit->getFruit()->getBoundingBox().getMidX();
            const float mouthX = cats->GetMouthPoint(layer, warrior).x;
            if (!GameModeInterface::hasPassedMouth(warrior, x, mouthX)) {
                // `removed` stays as it was, so the walk steps past this fruit and it is judged
                // again on a later frame while it is still in range.
                return Judgement::LEFT_ALONE;
            }
            // Got through: the picture flies on and ends with its flight.
            layer->_fruitArray->removeObject(fruit);
            if (FunnySpriteManger::isSuperFruit(type)) {
                FunnySpriteManger::removeFruitStar(layer, fruit);
            }
            removed = true;
            ++FruitTally::current().missed;
            cats->changeWarriorAnimation(layer, warrior, ANIMATION_BRUISE1);
            sound->playWarriorEffect(warrior, asset::kGankSound);
            return Judgement::MISSED;
        }
        case CAT_STATE_DIE:
            break;
    }
    // Any state other than attacking or idle ends the walk here, with the fruit still on the list.
    return Judgement::STOP;
}

bool cutFruitPerAttack(GameModeInterface& mode, GameControl* layer) {
    unsigned cutCounts[WARRIOR_COUNT] = {};
    if (!mode.judgeFruitList(layer, cutCounts)) {
        // Scoring comes only after a complete walk, so cuts counted before a stop are not added to
        // the attack.
        return false;
    }
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        // A warrior without cuts is skipped, so adjustAttakInfo is not called with a zero count.
        if (cutCounts[w] != 0) {
            layer->adjustAttakInfo(static_cast<WarriorIndex>(w), static_cast<int>(cutCounts[w]));
        }
    }
    return true;
}

bool frameGoesOn(GameModeInterface& mode, GameControl* layer) {
    // The sweep comes before the stop and pause tests, so that finished effects go away even while
    // play stands still.
    SpeciallyEffect::getInstance()->removeTimeOutEffect(layer);
    if (GameControl::isGameStoped() || GameControl::isGamePause()) {
        return false;
    }
    return !mode.checkGameStoped();
}

void applyStandardExcitement(GameControl* layer) {
    // The root raises the gain and lowers the loss. With a standard difficulty of 4, both rates at
    // 30 and 60 frames a second, the root is 2: the gain is 2 * 30 / 60 = 1 per frame and the loss
    // 30 / 2 / 60 = 0.25. A difficulty of zero or less makes the root 0, so nothing is gained, and
    // perFrame turns the loss into a whole bar spread over fFps frames.
    const float root = fStandardDifficulty > 0 ? std::sqrt(fStandardDifficulty) : 0.0f;
    const float inc = GameModeInterface::perFrame(root * fExcetingIncPerSencond, fFps);
    const float dec = GameModeInterface::perFrame(GameModeInterface::perFrame(fExcetingDecPerSencond, root), fFps);
    GameModeInterface::applyExcitement(layer, inc, dec);
}

void scheduleBatches(GameControl* layer, float firstDelay) {
    float interval = fSendIntervalOnce;
    // Only the local copy is raised; the tunable keeps its value, which the warning prints beside
    // the interval used.
    if (interval <= 0) {
        interval = minSendInterval();
        eng::logWarning("send interval %.2f is not positive, throwing every %.2f s", fSendIntervalOnce, interval);
    }
    layer->schedule(eng::selector(&GameControl::sendABatchFruits), interval, eng::kRepeatForever, firstDelay);
}

bool throwingIsOver(GameControl* layer) {
    if (!GameControl::isGameStoped()) {
        return false;
    }
    // The batch timer repeats forever, so the first tick after the stop has to take it off.
    layer->unschedule(eng::selector(&GameControl::sendABatchFruits));
    return true;
}

void throwAtBoth(GameControl* layer) {
    FunnySpriteManger* fruit = FunnySpriteManger::getInstance();
    fruit->addFruits(WARRIOR_NIUZAI, layer, kThrowZOrder);
    fruit->addFruits(WARRIOR_WUSHI, layer, kThrowZOrder);
}

void stopContent(GameControl* layer) {
    GameModeInterface::haltPlay(layer, asset::kTimedOverSound);
    FunnySpriteManger::endAllSuperEvents(layer);
    // A game that stops before its clock ran out (a zero round) stops its clock and throws too.
    layer->unschedule(eng::selector(&GameControl::modeTimerProc));
    layer->stopSendFruits();

    CatSpriteManager* cats = CatSpriteManager::getInstance();
    cats->changeWarriorAnimation(layer, WARRIOR_WUSHI, ANIMATION_STAND);
    cats->changeWarriorAnimation(layer, WARRIOR_NIUZAI, ANIMATION_STAND);
    // The result comes by a one-shot timer, leaving fStopGameDelay seconds with both cats
    // standing.
    layer->scheduleOnce(eng::selector(&GameControl::overGame), fStopGameDelay);
}

void overContent(GameControl* layer) {
    if (layer->_modeTimeLable) {
        layer->_modeTimeLable->setVisible(false);
    }
    layer->callAdEvent(ADVERT_EVENT_GAME_OVER);
}

}  // namespace timedmode
