// GameControl: touches, the energy they cost and the warriors' modes.

#include "eng/action/Actions.h"
#include "eng/app/Director.h"
#include "eng/base/Log.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "game/GameModeInterface.h"
#include "game/GameControl.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/Touch.h"
#include "eng/scene/Sprite.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/ui/LoadingBar.h"
#include "warrior/CatSpriteManager.h"
#include "warrior/TouchZones.h"

namespace {

// Turns finger positions into a count of held touches per side, and those counts into the two
// warriors' states and energy. The touch handlers map x to a zone, change the counts through
// CatSpriteManager and then let warriorStateProc act on the result, so counting comes before the
// state update. During play the frame update calls warriorExcitingProc, which lets the game mode
// move the energy, then switches between calm and monster on it and refreshes the bars.
// recountTouches can rebuild the counts from the fingers that are down.
constexpr float kMonsterBlinkSeconds = 1.0f;
constexpr int kMonsterBlinks = 3;
// Compared with a small margin so a bar that is full up to float rounding counts as full.
constexpr float kEnergyEpsilon = 0.00001f;

// Both tests are negative, so a touch that lies in neither side zone passes both: that one finger
// adds a left and a right touch.
void addToZone(GameControl* layer, TouchZone zone) {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    if (zone != TouchZone::LEFT) {
        cats->addRightTouch(layer);
        layer->generalAttakInfo(WARRIOR_NIUZAI);
    }
    if (zone != TouchZone::RIGHT) {
        cats->addLeftTouch(layer);
        layer->generalAttakInfo(WARRIOR_WUSHI);
    }
}

// Must mirror addToZone: a finger lifted between the sides gives back one touch on each, or a
// warrior would stay held with no finger down.
void subtractFromZone(GameControl* layer, TouchZone zone) {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    if (zone != TouchZone::LEFT) cats->subRightTouch(layer);
    if (zone != TouchZone::RIGHT) cats->subLeftTouch(layer);
}

// Only the sign of delta counts: one moved finger changes a side by at most one touch, and 0
// leaves it alone.
void applyCountDelta(GameControl* layer, int delta, void (CatSpriteManager::*add)(GameControl*),
                     void (CatSpriteManager::*sub)(GameControl*)) {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    if (delta > 0) (cats->*add)(layer);
    if (delta < 0) (cats->*sub)(layer);
}

void updateBothWarriors(GameControl* layer) {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    cats->warriorStateProc(layer, WARRIOR_WUSHI);
    cats->warriorStateProc(layer, WARRIOR_NIUZAI);
}

// Tutorial steps during which a touch does not move the warriors.
bool tutorialIgnoresWarriors(uint32_t step) {
    return step == COURSE_STEP_AVOID_FAIL || step == COURSE_STEP_SPARE_14 || step == COURSE_STEP_SPARE_16 ||
           step == COURSE_STEP_SPARE_18;
}

void setBarPercent(eng::ui::LoadingBar* bar, float percent) {
    if (bar) bar->setPercent(percent);
}

void setBarVisible(eng::Node* bar, bool visible) {
    if (bar) bar->setVisible(visible);
}

}  // namespace

void GameControl::listenTouches() {
    eng::EventListenerTouchAllAtOnce* listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesBegan(t, e); };
    listener->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesMoved(t, e); };
    listener->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event* e) { onTouchesEnded(t, e); };
    listener->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        onTouchesCancelled(t, e);
    };
    // Kept so that haltPlay can take the listener off again. Its callbacks capture this layer.
    _touchListener = listener;
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void GameControl::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    const TouchZoneBounds bounds = touchZoneBounds(_visibleSize.width, uTestPubAreaRange);
    // Counted even in the lessons that leave the warriors alone, because the later lift subtracts
    // its touch whatever the step was.
    for (const eng::Touch* touch : touches) {
        addToZone(this, touchZoneOf(touch->getLocation().x, bounds));
    }
    GameCourse* course = GameCourse::getInstance(this);
    if (isFirstRun() && !course->isCoursePeriodOver()) {
        // The failure message of the bomb lesson ignores the warriors' touches.
        if (!tutorialIgnoresWarriors(course->getCourseStep())) {
            updateBothWarriors(this);
        }
        course->touchesBeganProc();
        return;
    }
    updateBothWarriors(this);
}

void GameControl::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    const TouchZoneBounds bounds = touchZoneBounds(_visibleSize.width, uTestPubAreaRange);
    for (const eng::Touch* touch : touches) {
        const TouchCountDelta delta =
            touchMoveDelta(touch->getPreviousLocation().x, touch->getLocation().x, bounds);
        applyCountDelta(this, delta.left, &CatSpriteManager::addLeftTouch, &CatSpriteManager::subLeftTouch);
        applyCountDelta(this, delta.right, &CatSpriteManager::addRightTouch, &CatSpriteManager::subRightTouch);
    }
    updateBothWarriors(this);
}

void GameControl::onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    const TouchZoneBounds bounds = touchZoneBounds(_visibleSize.width, uTestPubAreaRange);
    for (const eng::Touch* touch : touches) {
        // The lift is subtracted by its own position, which relies on onTouchesMoved having
        // carried the touch over whenever the finger changed zone.
        subtractFromZone(this, touchZoneOf(touch->getLocation().x, bounds));
    }
    updateBothWarriors(this);
    if (isFirstRun()) {
        GameCourse::getInstance(this)->touchesEndedProc();
    }
}

// A finger the system takes away is lifted as far as the game is concerned; counting it as still
// held would leave its warrior attacking until the layer is replaced.
void GameControl::onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event) {
    onTouchesEnded(touches, event);
}

// Takes the counts afresh from the touches the dispatcher holds, in place of the running ones. One
// finger on the left and one between the sides give left 2, right 1. The result tells whether
// either side differed from what was held.
bool GameControl::recountTouches() {
    const TouchZoneBounds bounds = touchZoneBounds(_visibleSize.width, uTestPubAreaRange);
    uint16_t counts[WARRIOR_COUNT] = {};
    for (const eng::Touch* touch : eng::Director::getInstance().getEventDispatcher().getSharedTouches()) {
        const TouchZone zone = touchZoneOf(touch->getLocation().x, bounds);
        if (zone != TouchZone::RIGHT) ++counts[WARRIOR_WUSHI];
        if (zone != TouchZone::LEFT) ++counts[WARRIOR_NIUZAI];
    }
    // The order must follow WarriorIndex: the left count goes with WARRIOR_WUSHI, the right one
    // with WARRIOR_NIUZAI.
    uint16_t* held[WARRIOR_COUNT] = {&_leftTouchCount, &_rightTouchCount};
    bool changed = false;
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        changed = changed || *held[w] != counts[w];
        // A side first held while nobody listened starts its attack now.
        if (*held[w] == 0 && counts[w] != 0) {
            _energyRefused[w] = false;
            generalAttakInfo(static_cast<WarriorIndex>(w));
        }
        *held[w] = counts[w];
    }
    updateBothWarriors(this);
    return changed;
}

void GameControl::incExcitingWithTouch() {
    if (!_gameMode) {
        eng::logWarning("energy step without a game mode");
        return;
    }
    _gameMode->incExcitingWithTouch();
}

// The mode switch must read this frame's energy, so it comes after the energy step. Both bars of a
// warrior take the same value; visibility decides which is seen.
void GameControl::warriorExcitingProc() {
    incExcitingWithTouch();
    adjustWarriorMode();
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        setBarPercent(_excetingBar[w], _excetingValue[w]);
        setBarPercent(_monstExcetingBar[w], _excetingValue[w]);
    }
}

// Two thresholds keep the mode from flickering: calm turns monster only at the top mark and turns
// back only once energy has drained to the low one. Between them the mode stays as it was. It
// changes even when the bar is missing.
void GameControl::adjustWarriorMode() {
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        eng::ui::LoadingBar* monsterBar = _monstExcetingBar[w];
        if (_cutMode[w] == WARRIOR_CUT_CALM && _excetingValue[w] > fMaxExcetingValue - kEnergyEpsilon) {
            _cutMode[w] = WARRIOR_CUT_MONSTER;
            if (monsterBar) {
                monsterBar->setVisible(true);
                // The blink has no end of its own; it runs until the way back to calm or
                // hideWarriorMonstExcetingBar stops it.
                monsterBar->runAction(
                    eng::RepeatForever::create(eng::Blink::create(kMonsterBlinkSeconds, kMonsterBlinks)));
            }
        } else if (_cutMode[w] == WARRIOR_CUT_MONSTER && _excetingValue[w] <= fMaxMonstLowValue - kEnergyEpsilon) {
            _cutMode[w] = WARRIOR_CUT_CALM;
            if (monsterBar) {
                // Stopping a blink restores the visibility it started from, so hide after it.
                monsterBar->setVisible(false);
                monsterBar->stopAllActions();
                monsterBar->setVisible(false);
            }
        }
    }
}

void GameControl::repeateSpeciallyEffect() {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    const uint16_t counts[WARRIOR_COUNT] = {_leftTouchCount, _rightTouchCount};
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        const auto warrior = static_cast<WarriorIndex>(w);
        eng::SkeletonAnimation* skeleton = _catSkeleton[w];
        // An entry on track 0 means an animation is still there, so only a held warrior whose
        // track is empty gets a new attack.
        if (counts[w] == 0 || !skeleton || skeleton->getCurrent(0)) continue;
        // In zen mode too little energy sends the warrior to idle although the finger is still
        // down.
        if (_curMode == GAME_MODE_ZEN && _excetingValue[w] < fLowExcetingValue) {
            cats->changeCatState(this, warrior, CAT_STATE_IDLE);
            continue;
        }
        generalAttakInfo(warrior);
        cats->changeActStateProc(this, warrior);
    }
}

void GameControl::showWarriorExcetingBar() {
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        setBarVisible(_excetingBar[w], true);
        setBarVisible(_excetingBarFrame[w], true);
    }
}

void GameControl::hideWarriorExcetingBar() {
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        setBarVisible(_excetingBar[w], false);
        setBarVisible(_excetingBarFrame[w], false);
    }
}

void GameControl::hideWarriorMonstExcetingBar() {
    for (eng::ui::LoadingBar* bar : _monstExcetingBar) {
        if (!bar) continue;
        bar->stopAllActions();
        bar->setVisible(false);
    }
}
