// FunnySpriteManger: the super fruit events, their start and their end.

#include "common/AssetPaths.h"
#include "eng/base/Containers.h"
#include "fruit/FunnySpriteManger.h"
#include "fruit/SuperEventTally.h"
#include "game/GameControl.h"
#include "eng/schedule/Scheduler.h"
#include "ui/GameSound.h"
#include "ui/SpeciallyEffect.h"
#include "eng/ui/TextBMFont.h"

namespace {

// Event lengths: the jet and frozen events in send batches, the double event in clock seconds.
constexpr int32_t kJetBatches = 6;
constexpr int32_t kFrozenBatches = 3;
constexpr int32_t kDoubleSeconds = 10;
constexpr float kFrozenTimeScale = 0.3f;
constexpr float kJetInterval = 1.0f;
constexpr float kJetFirstDelay = 2.0f;

void startEvent(GameControl* control, SuperEventType event, int32_t length) {
    // The length is set, not added: a second jet fruit cut with 2 batches left puts the counter
    // back to 6. The tally still counts it as another start.
    control->_superEventCounter[event] = length;
    control->setSpuerEventOn(event);
    ++SuperEventTally::current().started[event];
}

void setFruitTimeScale(GameControl* control, float scale) {
    // There is no scheduler before initFruitScheduler() or after releaseFruitScheduler(); the
    // scale is then dropped.
    if (control->_fruitScheduler) {
        control->_fruitScheduler->setTimeScale(scale);
    }
}

}  // namespace

// Starts the effect that belongs to a super fruit; ordinary kinds and bombs fall through to the
// default and do nothing.
void FunnySpriteManger::superFruitProcDispatch(GameControl* control, FunnySpriteType type) {
    switch (type) {
        case FRUIT_SUPER_DRAGON:
            jetFruitFruitProc(control);
            break;
        case FRUIT_SUPER_BANANA:
            frozenFruitProc(control);
            break;
        case FRUIT_SUPER_PEAR:
            doubleFruitProc(control);
            break;
        case FRUIT_SUPER_POMEGRANATE:
            rejuvenationProc(control);
            break;
        default:
            break;
    }
}

void FunnySpriteManger::jetFruitFruitProc(GameControl* control) {
    // The fountain's objects need not wait for earlier batches to land.
    control->setLastRunTime(0, WARRIOR_WUSHI);
    control->setLastRunTime(0, WARRIOR_NIUZAI);
    startEvent(control, SUPER_EVENT_JET, kJetBatches);
    SpeciallyEffect::getInstance()->jetFruitsSpecially(control);
    GameSound::getInstance()->playEffect(asset::kJetEventSound);
    // The running send schedule has to go first, since the fountain brings its own. Its six
    // batches come 2, 3, 4, 5, 6 and 7 seconds after the cut.
    control->stopSendFruits();
    control->schedule(eng::selector(&GameControl::sendABatchFruits), kJetInterval, eng::kRepeatForever,
                      kJetFirstDelay);
}

void FunnySpriteManger::frozenFruitProc(GameControl* control) {
    startEvent(control, SUPER_EVENT_FROZEN, kFrozenBatches);
    // The label can be absent, so it is tested here and again in endFrozenEvent(), which resumes
    // it.
    if (control->_modeTimeLable) {
        control->_modeTimeLable->pause();
    }
    SpeciallyEffect::getInstance()->createFrozenBM(control);
    GameSound::getInstance()->playEffect(asset::kFrozenEventSound);
    // Only thrown objects run on the fruit scheduler: cut pieces and effects keep full speed.
    setFruitTimeScale(control, kFrozenTimeScale);
}

void FunnySpriteManger::doubleFruitProc(GameControl* control) {
    startEvent(control, SUPER_EVENT_DOUBLE, kDoubleSeconds);
    SpeciallyEffect::getInstance()->createDoubleBM(control);
    GameSound::getInstance()->playEffect(asset::kDoubleEventSound);
}

// The extra life takes effect at once. It sets no counter and no event flag, so nothing has to end
// it later.
void FunnySpriteManger::rejuvenationProc(GameControl* control) {
    ++SuperEventTally::current().lives;
    SpeciallyEffect::getInstance()->addHPEffect(control);
    control->incHP();
}

// Called when an event's counter has run out. The frozen event may still be on afterwards, because
// its handler refuses to end it while objects are in the air.
void FunnySpriteManger::superEventOverDispatch(GameControl* control, SuperEventType event) {
    switch (event) {
        case SUPER_EVENT_JET:
            overJetFruitEvent(control);
            break;
        case SUPER_EVENT_FROZEN:
            overFrozenFruitEvent(control);
            break;
        case SUPER_EVENT_DOUBLE:
            overDoubleFruitEvent(control);
            break;
        default:
            break;
    }
}

void FunnySpriteManger::overJetFruitEvent(GameControl* control) {
    control->setSpuerEventOff(SUPER_EVENT_JET);
    SpeciallyEffect::getInstance()->removeJetFruitSpec(control);
    // Once the game has stopped the send schedule is the end-of-game's business.
    if (!GameControl::isGameRunning()) {
        return;
    }
    // Replaces the fountain's one-second schedule with the mode's own; without the stop, the jet's
    // timing would still be in place when the mode starts its sends.
    control->stopSendFruits();
    control->startSendFruits();
}

void FunnySpriteManger::overFrozenFruitEvent(GameControl* control) {
    // Ending now would bring objects already in flight back to full speed in mid-air. The event
    // stays on with its counter at 0, and the arcade send step calls again until both lists are
    // empty.
    if (control->_fruitArray->count() != 0 || control->_bombArray->count() != 0) {
        return;
    }
    endFrozenEvent(control);
}

// Undoes what frozenFruitProc() set up, without looking at what is in the air. Callers that want
// to wait for a clear sky go through overFrozenFruitEvent().
void FunnySpriteManger::endFrozenEvent(GameControl* control) {
    SpeciallyEffect::getInstance()->removeFrozenBM(control);
    if (control->_modeTimeLable) {
        control->_modeTimeLable->resume();
    }
    // Full speed is 1; the scale was 0.3 during the event.
    setFruitTimeScale(control, 1.0f);
    control->setSpuerEventOff(SUPER_EVENT_FROZEN);
}

void FunnySpriteManger::overDoubleFruitEvent(GameControl* control) {
    SpeciallyEffect::getInstance()->removeDoubleBM(control);
    control->setSpuerEventOff(SUPER_EVENT_DOUBLE);
}

void FunnySpriteManger::endAllSuperEvents(GameControl* control) {
    for (int slot = 0; slot < SUPER_EVENT_SLOTS; ++slot) {
        const auto event = static_cast<SuperEventType>(slot);
        // Tests the flag, not the counter, so a frozen event that has used up its batches and is
        // waiting for the air to clear is ended too.
        if (!control->isInSpuerEvent(event)) {
            continue;
        }
        // The usual route would leave the event running while fruit or bombs are in flight, so
        // this one calls the unconditional end directly.
        if (event == SUPER_EVENT_FROZEN) {
            endFrozenEvent(control);
        } else {
            superEventOverDispatch(control, event);
        }
        // Clears what is left of an event cut short, so the send step does not count it down and
        // end it a second time.
        control->_superEventCounter[slot] = 0;
    }
}
