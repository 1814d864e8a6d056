// FunnySpriteManger: throwing batches of fruit, in play and in the tutorial.

#include <algorithm>
#include <cmath>

#include "app/ScreenAdaptation.h"
#include "eng/action/Actions.h"
#include "eng/app/Director.h"
#include "eng/base/Log.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "fruit/FruitAim.h"
#include "fruit/FruitBatch.h"
#include "fruit/FruitRandom.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "fruit/ParabolaMove.h"
#include "game/GameControl.h"
#include "eng/scene/Sprite.h"
#include "warrior/CatSpriteManager.h"

using eng::Vec2;

namespace {

constexpr float kThrownScale = 0.7f;

}  // namespace

// One serial counter for batch and tutorial throws alike, raised by throwOne for each object.
int32_t FunnySpriteManger::_fruit_no = 0;

// Used for the throw and again by getSplashCoefficient to work back the flight time, so both must
// see the same point. A visible area of 960 by 640 with its origin at 0 gives (960, 426.7) for the
// left warrior.
Vec2 FunnySpriteManger::getStartPosition(WarriorIndex warrior) {
    const eng::Director& director = eng::Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const eng::Size size = director.getVisibleSize();
    // Fruit for the left warrior comes in from the right edge, and the other way round.
    const float x = warrior == WARRIOR_NIUZAI ? origin.x : origin.x + size.width;
    return Vec2(x, origin.y + 2 * size.height / 3);
}

// Bombs and fruit are listed apart; the tutorial looks at the matching list to see whether its
// last object is still in play.
void FunnySpriteManger::addFruitToArray(GameControl* control, FunnySpriteType type, FunnySprite* object) {
    eng::Array* list = type == FRUIT_BOMB ? control->_bombArray : control->_fruitArray;
    list->addObject(object);
}

void FunnySpriteManger::addFruitToArray(GameControl* control, eng::Sprite* piece) {
    control->_fragmentArray->addObject(piece);
}

void FunnySpriteManger::addFruitToManager(GameControl* control, eng::Sprite* sprite) {
    sprite->setActionManager(control->_fruitActionManager);
}

// Throws one batch and records its slowest arrival and last kind for this warrior. An empty batch
// leaves the earlier records as they were.
void FunnySpriteManger::addFruits(WarriorIndex warrior, GameControl* control, int zOrder) {
    if (!control) {
        return;
    }
    FruitBatch batch(FruitDrawState::of(control));
    if (batch.size() == 0) {
        return;
    }
    float maxTime = 0;
    FunnySpriteType lastType = batch.type();
    for (unsigned i = 0; i < batch.size(); ++i) {
        lastType = batch.type();
        throwOne(warrior, control, zOrder, lastType, batch.isSuper(), true, maxTime);
        // Called after the last object too, where the kind it gives goes unused. Moving or
        // skipping the call would shift the sequence of random draws.
        batch.next();
    }
    // Recorded only after the loop, because runActionWithUpdate reads both values for each object.
    // Every object of a batch is thus timed against the batch before it, not against its own
    // neighbours.
    control->setLastRunTime(maxTime, warrior);
    control->setLastFruitType(warrior, lastType);
}

// FRUIT_NONE stands for a step in which nothing is thrown, and addFruitsCourse stops on it.
FunnySpriteType FunnySpriteManger::courseFruitType(int courseStep) {
    switch (courseStep) {
        case COURSE_STEP_CUT_RIGHT:
        case COURSE_STEP_SPARE_APPLE:
            return FRUIT_APPLE;
        case COURSE_STEP_CUT_LEFT:
            return FRUIT_WATERMELON;
        case COURSE_STEP_AVOID_RIGHT:
        case COURSE_STEP_AVOID_LEFT:
            return FRUIT_BOMB;
        default:
            return FRUIT_NONE;
    }
}

void FunnySpriteManger::addFruitsCourse(WarriorIndex warrior, GameControl* control, int zOrder, int courseStep) {
    if (!control) {
        return;
    }
    const FunnySpriteType type = courseFruitType(courseStep);
    if (type == FRUIT_NONE) {
        return;
    }
    // One object at a time: the next comes once the last has been dealt with.
    const eng::Array* waitedOn = type == FRUIT_BOMB ? control->_bombArray : control->_fruitArray;
    if (waitedOn->count() == 0) {
        fruitsCourseStep(warrior, control, zOrder, type);
    }
}

// Records arrival time and kind as a batch does, so whatever is thrown next is timed against this
// object.
void FunnySpriteManger::fruitsCourseStep(WarriorIndex warrior, GameControl* control, int zOrder,
                                         FunnySpriteType type) {
    float maxTime = 0;
    // Tutorial objects run on the default action manager: slow motion never applies to them.
    throwOne(warrior, control, zOrder, type, false, false, maxTime);
    control->setLastRunTime(maxTime, warrior);
    control->setLastFruitType(warrior, type);
}

// Builds one object, starts its flight and puts it on the lists. maxTime is only ever raised, so a
// caller that starts it at 0 ends with the latest arrival of all its throws.
void FunnySpriteManger::throwOne(WarriorIndex warrior, GameControl* control, int zOrder, FunnySpriteType type,
                                 bool super, bool onFruitManager, float& maxTime) {
    char frameName[kNameBufferSize] = {};
    getNormalFruitPathScheme2(frameName, type, NORMAL_PART_WHOLE);
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frameName);
    eng::RefPtr<FunnySprite> object = FunnySprite::create();
    object->setFruit(sprite);
    object->setType(type);
    object->setWarrior(warrior);
    object->setFruitNo(_fruit_no);
    ++_fruit_no;

    sprite->setPosition(getStartPosition(warrior));
    sprite->setScale(kThrownScale * ScreenAdaptation::getUniformScale());
    // Hidden during the launch delay; the Show step of the flight reveals it. Otherwise it would
    // stand still at the screen edge until the delay is over.
    sprite->setVisible(false);
    if (onFruitManager) {
        // On the fruit scheduler the frozen event slows the whole flight.
        addFruitToManager(control, sprite);
    }
    // The action manager has to be chosen before this call, which starts the flight on whichever
    // manager the sprite has by then.
    maxTime = std::max(maxTime, runActionWithUpdate(object.get(), warrior, control, type));

    control->addChild(sprite, zOrder);
    addFruitToArray(control, type, object.get());
    // A super fruit is on the star list as well as the fruit list, which is why beginCut takes it
    // off both.
    if (super) {
        control->_starArray->addObject(object.get());
    }

    FruitTally& tally = FruitTally::current();
    ++tally.thrown;
    // A bomb raises both counters, so the fruit thrown are thrown minus bombsThrown.
    if (type == FRUIT_BOMB) {
        ++tally.bombsThrown;
    }
}

// Aims the object, builds its whole flight as one sequence and returns the time until it reaches
// the mouth, delay included. The bounce and the way off screen do not count, since the next batch
// is timed by arrivals.
float FunnySpriteManger::runActionWithUpdate(FunnySprite* object, WarriorIndex warrior, GameControl* control,
                                             FunnySpriteType type) {
    const Vec2 start = getStartPosition(warrior);
    // The draw is in tenths of a second: a uMaxDelayTime of 5 gives 0 to 0.5 before the difficulty
    // is applied. It comes before the draws for the angle, and that order is part of the random
    // sequence.
    const float delay = control->getTimeParamWithDifficulty(static_cast<float>(drawBelow(uMaxDelayTime + 1)) / 10);

    // How long from now the last arrival is still to be waited for, plus time to react. A last run
    // of 3.0 with a scaled interval of 2.0 and a reaction time of 0.5 gives 1.5; a negative result
    // becomes 0.
    const float waitBase = std::max(
        0.0f, control->getLastRunTime(warrior) - control->getTimeParamWithDifficulty(fSendIntervalOnce) + fReactionTime);
    // True when exactly one of the two kinds is a bomb. An apple after a watermelon is no switch,
    // so its first drawn angle stands.
    const bool switched = (control->getLastFruitType(warrior) == FRUIT_BOMB) != (type == FRUIT_BOMB);

    CatSpriteManager* cats = CatSpriteManager::getInstance();
    const float acceleration = control->getdifficulty() * fAcceleration * control->getWinScale()->y;
    const ThrowAim aim = aimAtMouth(start, cats->GetMouthPoint(control, warrior), acceleration, delay, waitBase,
                                    switched);
    const ParabolaMove::Leg& toMouth = aim.leg;

    // The launch angle and speed are read back at the cut: the angle sets the spin of the pieces,
    // the speed gives the velocity at that moment.
    object->setSendAngle(aim.angle);
    object->setImpactSpeed(toMouth.impactSpeed);
    object->setSendSpeed(toMouth.speed);
    eng::logDebug("parabola duration=%f,sendSpeed.x=[%f],sendSpeed.y=[%f],sendAngle=[%f],impactSangle=[%f]",
                  toMouth.duration, toMouth.speed.x, toMouth.speed.y, aim.angle,
                  ParabolaMove::getAngle(std::atan(toMouth.impactSpeed.y / toMouth.impactSpeed.x)));

    const float spinSign = warrior == WARRIOR_NIUZAI ? 1.0f : -1.0f;
    // Steps start at 1, so a thrown object always has at least one unit of spin, and the bounce
    // below can divide by the step.
    const float spinRate = static_cast<float>(aim.step) * fToMouthDeltaAngleUnit * spinSign;
    auto* firstLeg = ParabolaMove::create(start, toMouth, acceleration);
    const float firstTime = firstLeg->getDuration();
    const Vec2& impactSpeed = toMouth.impactSpeed;
    auto* firstSpin = eng::RotateBy::create(firstTime, spinRate * firstTime);

    // Bounce off the mouth: the vertical speed reversed and divided by the angle step.
    const Vec2 mouth = cats->GetMouthPoint(control, warrior);
    // An impact at -400 with step 4 leaves upwards at 100, so steeper throws bounce lower. The
    // horizontal speed is unchanged and the object flies on in the same direction.
    const Vec2 bounce(impactSpeed.x, -impactSpeed.y / static_cast<float>(aim.step));
    Vec2 bounceEnd = impactSpeed.x >= 0 ? Vec2(control->_visibleSize.width, 0) : Vec2(0, 0);
    float secondTime = 0;
    auto* secondLeg = ParabolaMove::create(bounce, mouth, bounceEnd, acceleration, secondTime);
    auto* secondSpin = eng::RotateBy::create(secondTime, spinRate * secondTime);

    const int serial = object->getFruitNo();
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::DelayTime::create(delay));
    steps.push_back(eng::Show::create());
    steps.push_back(eng::CallFunc::create([control, type]() { control->soundAfterThrowFruite(type); }));
    if (isSuperFruit(type)) {
        // The callback holds its own reference, so the object lasts as long as the action does,
        // even if the lists have dropped it.
        eng::RefPtr<FunnySprite> keep(object);
        steps.push_back(eng::CallFuncN::create(
            [control, keep](eng::Node* node) { control->superStarCallback(node, keep.get()); }));
    }
    steps.push_back(eng::Spawn::create({firstLeg, firstSpin}));
    steps.push_back(eng::Spawn::create({secondLeg, secondSpin}));
    // The flight is over once the centre reaches the edge: nothing judges or lists it from here,
    // but its picture flies on, spinning, until no part of it is left on screen.
    steps.push_back(eng::CallFuncN::create([control](eng::Node* node) { forgetFlightOf(control, node); }));
    const eng::Node* picture = object->getFruit();
    // Half the diagonal at the larger scale is the furthest a picture spinning about its centre
    // can extend: 60 by 80 at scale 0.7 gives 100 * 0.7 / 2 = 35.
    const float reach = std::hypot(picture->getContentSize().width, picture->getContentSize().height) *
                        std::max(std::fabs(picture->getScaleX()), std::fabs(picture->getScaleY())) / 2;
    // The vertical speed at the end of the second leg, so that the last leg continues the curve
    // without a kink: 100 after 1.5 seconds at an acceleration of 200 is -200.
    const Vec2 exitSpeed(bounce.x, bounce.y - acceleration * secondTime);
    Vec2 offScreen(exitSpeed.x >= 0 ? control->_visibleSize.width + reach : -reach, -reach);
    float offTime = 0;
    // This call fills offTime, so it must come before the spin that uses it.
    auto* offLeg = ParabolaMove::create(exitSpeed, bounceEnd, offScreen, acceleration, offTime);
    steps.push_back(eng::Spawn::create({offLeg, eng::RotateBy::create(offTime, spinRate * offTime)}));
    steps.push_back(eng::CallFuncN::create(
        [control, serial, type](eng::Node* node) { control->spriteActionOverUpdate(node, serial, type); }));
    object->getFruit()->runAction(eng::Sequence::create(steps));
    return firstTime + delay;
}
