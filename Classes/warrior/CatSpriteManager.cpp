/*
 * Turns the number of fingers held on each side of the screen into the warriors' idle, attack and
 * dead states. The skeletons, states and touch counts live in the GameControl passed in; the
 * manager itself holds just the table of entry actions, filled by init before changeCatState may
 * index it. warriorStateProc compares a count with the current state and calls changeCatState,
 * which stores the new state and runs its entry action. That action picks the animation and, for
 * an attack, also plays the sound and effect and counts the attack.
 */
#include "warrior/CatSpriteManager.h"

#include <cstdio>

#include "app/ScreenAdaptation.h"
#include "common/AssetPaths.h"
#include "eng/base/Containers.h"
#include "eng/base/Log.h"
#include "common/GameStrings.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "ui/GameSound.h"
#include "ui/SpeciallyEffect.h"

namespace {

constexpr float kBruiseMixSeconds = 0.5f;
// Where the mouth sits in the warrior's bounding box, as fractions of its width and height.
constexpr double kMouthX = 0.5;
constexpr double kMouthY = 0.65;
// Unscaled distance; changeActStateProc scales it separately for x and y.
constexpr float kGunFireOffset = 30.0f;

}  // namespace

// The order must follow AnimationIndex, because changeWarriorAnimation uses the index directly as
// the position here.
const char* const CatSpriteManager::_animationArr[kAnimationCount] = {
    kAnimStand, kAnimAttack1, kAnimAttack2, kAnimBruise1, kAnimBruise2};

CatSpriteManager* CatSpriteManager::getInstance() {
    // Built on the first call; later calls return the same manager, so its handler table is filled
    // once.
    static const eng::RefPtr<CatSpriteManager> instance = eng::adopt(create());
    return instance.get();
}

CatSpriteManager* CatSpriteManager::create() {
    auto* manager = new CatSpriteManager();
    // A manager whose init fails is deleted and null returned. registerAllStateFun returns true
    // unconditionally, so this branch is not taken at present.
    if (!manager->init()) {
        delete manager;
        return nullptr;
    }
    return manager;
}

bool CatSpriteManager::init() { return registerAllStateFun(); }

void CatSpriteManager::getJsonFilePath(char (&buffer)[kPathBufferSize], WarriorIndex warrior) {
    const char* name = getWarriorByIndex(warrior);
    // The name serves as both folder and file: "cat" gives <folder>cat/cat.json, so the folder
    // constant has to end with its own slash. A path over 127 characters is cut short.
    std::snprintf(buffer, kPathBufferSize, "%s%s/%s.json", asset::kWarriorFolder, name, name);
}

void CatSpriteManager::getAltasFilePath(char (&buffer)[kPathBufferSize], WarriorIndex warrior) {
    const char* name = getWarriorByIndex(warrior);
    std::snprintf(buffer, kPathBufferSize, "%s%s/%s.atlas", asset::kWarriorFolder, name, name);
}

eng::SkeletonAnimation* CatSpriteManager::CreateCatSkeleton(GameControl* control, WarriorIndex warrior) {
    char json[kPathBufferSize];
    char atlas[kPathBufferSize];
    getJsonFilePath(json, warrior);
    getAltasFilePath(atlas, warrior);
    eng::SkeletonAnimation* skeleton = eng::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
    // The animation, skin and mouth code reads the skeleton from this slot, so they have no
    // visible warrior to work on until it is set.
    control->_catSkeleton[warrior] = skeleton;
    return skeleton;
}

void CatSpriteManager::changeWarriorAnimation(GameControl* control, WarriorIndex warrior, AnimationIndex index) {
    eng::SkeletonAnimation* skeleton = control->_catSkeleton[warrior];
    if (!skeleton) return;
    switch (index) {
        case ANIMATION_BRUISE1: {
            // The mix is set before stand is queued, so that the change from bruise to stand is
            // blended over half a second.
            skeleton->setMix(kAnimBruise1, kAnimStand, kBruiseMixSeconds);
            const eng::TrackEntry* bruise = skeleton->setAnimation(0, kAnimBruise1, false);
            // Queued with no delay, stand would take over before the bruise shows (it is no
            // longer than the mix); it follows once the bruise has played through.
            skeleton->addAnimation(0, kAnimStand, true, bruise ? bruise->getAnimation().duration : 0);
            // Stand is recorded rather than the bruise, because the track ends up looping stand
            // without another call here.
            control->_catAnimation[warrior] = ANIMATION_STAND;
            break;
        }
        case ANIMATION_BRUISE2:
            // Loops until another animation is set. The dead skin put on below stays until
            // changeCatState leaves the dead state.
            skeleton->setAnimation(0, kAnimBruise2, true);
            control->_catAnimation[warrior] = ANIMATION_BRUISE2;
            skeleton->setSkin(kSkinDead);
            break;
        case ANIMATION_ATTACK2:
            // Plays once with nothing queued behind it; stand returns when the touch count drops
            // to 0 and the idle state is entered.
            skeleton->setAnimation(0, kAnimAttack2, false);
            control->_catAnimation[warrior] = ANIMATION_ATTACK2;
            break;
        default:
            skeleton->setAnimation(0, _animationArr[index], true);
            control->_catAnimation[warrior] = index;
            break;
    }
}

// The state is used as an array index without a range check, so it must be below kStateCount.
void CatSpriteManager::registerStateFun(CatSpriteState state, StateFun fun) { _stateFun[state] = fun; }

// A new state needs an entry here and a larger kStateCount, since changeCatState calls through the
// table without checking for null.
bool CatSpriteManager::registerAllStateFun() {
    registerStateFun(CAT_STATE_IDLE, &CatSpriteManager::changeIdleStateProc);
    registerStateFun(CAT_STATE_ACT, &CatSpriteManager::changeActStateProc);
    registerStateFun(CAT_STATE_DIE, &CatSpriteManager::changeDieStateProc);
    return true;
}

void CatSpriteManager::changeCatState(GameControl* control, WarriorIndex warrior, CatSpriteState state) {
    // The dead skin goes with the dead state.
    if (control->_catState[warrior] == CAT_STATE_DIE && state != CAT_STATE_DIE && control->_catSkeleton[warrior]) {
        control->_catSkeleton[warrior]->setSkin(kSkinDefault);
    }
    // Stored before the entry action runs, so an action that asks for the state sees the new one.
    control->_catState[warrior] = state;
    (this->*_stateFun[state])(control, warrior);
}

CatSpriteState CatSpriteManager::getCatState(GameControl* control, WarriorIndex warrior) const {
    return control->_catState[warrior];
}

// Makes at most one change per call. Counts of 0, 1, 2, 1, 0 on successive calls give idle,
// attack, attack, attack, idle: the attack's entry action runs once for the whole hold, and a
// second finger on the same side starts no new attack.
void CatSpriteManager::warriorStateProc(GameControl* control, WarriorIndex warrior) {
    const uint16_t count = warrior == WARRIOR_WUSHI ? getLeftTouch(control) : getRightTouch(control);
    switch (getCatState(control, warrior)) {
        case CAT_STATE_IDLE:
            if (count == 0) return;
            // A refused attack leaves the warrior idle, so the next call asks again while the
            // finger is still down.
            if (GameControl::_curMode == GAME_MODE_ZEN && control->zenNoEnergyProc(warrior)) return;
            changeCatState(control, warrior, CAT_STATE_ACT);
            break;
        case CAT_STATE_ACT:
            if (count == 0) changeCatState(control, warrior, CAT_STATE_IDLE);
            break;
        // Touches are ignored while dead; only a direct changeCatState call gets the warrior out.
        case CAT_STATE_DIE:
            break;
    }
}

void CatSpriteManager::changeIdleStateProc(GameControl* control, WarriorIndex warrior) {
    changeWarriorAnimation(control, warrior, ANIMATION_STAND);
}

void CatSpriteManager::changeDieStateProc(GameControl* control, WarriorIndex warrior) {
    changeWarriorAnimation(control, warrior, ANIMATION_BRUISE2);
}

void CatSpriteManager::changeActStateProc(GameControl* control, WarriorIndex warrior) {
    changeWarriorAnimation(control, warrior, ANIMATION_ATTACK2);
    GameSound* sound = GameSound::getInstance();
    const eng::Vec2 mouth = GetMouthPoint(control, warrior);
    eng::SkeletonAnimation* effect = nullptr;
    if (warrior == WARRIOR_WUSHI) {
        sound->playWarriorEffect(warrior, asset::kKnifeCutSound);
        effect = SpeciallyEffect::getInstance()->playEffectByIndex(control, EFFECT_KNIFE_FLASH, mouth);
    } else {
        sound->playWarriorEffect(warrior, asset::kShotSound);
        // The muzzle sits up and inwards of the cowboy's mouth.
        const eng::Vec2 muzzle(mouth.x - ScreenAdaptation::getXWithWinScale(kGunFireOffset, control),
                               mouth.y + ScreenAdaptation::getYWithWinScale(kGunFireOffset, control));
        effect = SpeciallyEffect::getInstance()->playEffectByIndex(control, EFFECT_GUN_FIRE, muzzle);
    }
    // An effect that could not be created is left out, but the attack below still counts.
    if (effect) control->_timeOutEffects->addObject(effect);
    GameCourse::getInstance(control)->countAttack();
}

// A box at (100, 200) measuring 80 by 100 puts the mouth at (140, 265). Without a skeleton the
// result is the origin, and getMouthRect then builds its range from there.
eng::Vec2 CatSpriteManager::GetMouthPoint(GameControl* control, WarriorIndex warrior) const {
    const eng::SkeletonAnimation* skeleton = control->_catSkeleton[warrior];
    if (!skeleton) return eng::Vec2::ZERO;
    const eng::Rect box = skeleton->getBoundingBox();
    const double x = static_cast<double>(box.origin.x) + kMouthX * static_cast<double>(box.size.width);
    const double y = static_cast<double>(box.origin.y) + kMouthY * static_cast<double>(box.size.height);
    return {static_cast<float>(x), static_cast<float>(y)};
}

eng::Rect CatSpriteManager::getMouthRect(GameControl* control, WarriorIndex warrior) const {
    const eng::Vec2 mouth = GetMouthPoint(control, warrior);
    const float width = fAttackRangeWidth * ScreenAdaptation::getUniformScale();
    const float height = fAttackRangeHeight * ScreenAdaptation::getUniformScale();
    // The range starts at mouth height and reaches upwards, to the right for WARRIOR_WUSHI and to
    // the left for the other. With the mouth at x 140 and a scaled width of 60, they cover 140 to
    // 200 and 80 to 140.
    const float x = warrior == WARRIOR_WUSHI ? mouth.x : mouth.x - width;
    return {x, mouth.y, width, height};
}

const char* CatSpriteManager::getWarriorByIndex(WarriorIndex warrior) { return _warriorNameArr[warrior]; }

// A finger that starts holding a side is a new attack, which the zen mode may refuse again.
void CatSpriteManager::addLeftTouch(GameControl* control) {
    ++control->_leftTouchCount;
    control->_energyRefused[WARRIOR_WUSHI] = false;
}

void CatSpriteManager::addRightTouch(GameControl* control) {
    ++control->_rightTouchCount;
    control->_energyRefused[WARRIOR_NIUZAI] = false;
}

void CatSpriteManager::subLeftTouch(GameControl* control) {
    // The count is unsigned: taking 1 from 0 would wrap to 65535, and the warrior would read as
    // held and keep attacking.
    if (control->_leftTouchCount == 0) {
        eng::logWarning("error left touch count!");
        return;
    }
    --control->_leftTouchCount;
}

void CatSpriteManager::subRightTouch(GameControl* control) {
    if (control->_rightTouchCount == 0) {
        eng::logWarning("error right touch count!");
        return;
    }
    --control->_rightTouchCount;
}

uint16_t CatSpriteManager::getLeftTouch(GameControl* control) const { return control->_leftTouchCount; }

uint16_t CatSpriteManager::getRightTouch(GameControl* control) const { return control->_rightTouchCount; }
