// GameCourse: the tutorial's steps and the checks that advance them.

#include <algorithm>
#include <optional>

#include "common/AssetPaths.h"
#include "eng/app/Director.h"
#include "app/ScreenAdaptation.h"
#include "eng/base/Containers.h"
#include "eng/base/Value.h"
#include "common/GameStrings.h"
#include "course/GameCourse.h"
#include "data/GameArchive.h"
#include "data/GameParams.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "game/JudgeWalk.h"
#include "eng/schedule/Scheduler.h"
#include "eng/scene/Sprite.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "ui/GameSound.h"
#include "ui/SpeciallyEffect.h"
#include "warrior/CatSpriteManager.h"

namespace {

const eng::Color3B kExplainGreen(0, 255, 0);
// The fruit is frozen this far (design points) below the top of the attack range.
constexpr float kCutFreezeMargin = 25.0f;

// Entries must be FunnySprite objects, since the cast is unchecked. An entry whose fruit sprite is
// null is skipped.
void setObjectsPaused(eng::Array* list, bool paused) {
    for (const auto& item : list->items()) {
        eng::Sprite* sprite = static_cast<FunnySprite*>(item.get())->getFruit();
        if (!sprite) continue;
        if (paused) {
            sprite->pause();
        } else {
            sprite->resume();
        }
    }
}

void setNodesPaused(const std::vector<eng::Node*>& nodes, bool paused) {
    for (eng::Node* node : nodes) {
        if (paused) {
            node->pause();
        } else {
            node->resume();
        }
    }
}

// Freezes or releases what is in flight. Fruits and bombs are reached through their FunnySprite
// wrapper, while fragments and effect children are nodes themselves and are paused directly. The
// tutorial's finger and dialog are in none of these lists, so this leaves them alone.
void setThrownPaused(GameControl* layer, bool paused) {
    setObjectsPaused(layer->_fruitArray, paused);
    setObjectsPaused(layer->_bombArray, paused);
    std::vector<eng::Node*> pieces;
    for (const auto& piece : layer->_fragmentArray->items()) {
        pieces.push_back(static_cast<eng::Node*>(piece.get()));
    }
    setNodesPaused(pieces, paused);
    if (layer->_effectNode) {
        setNodesPaused(layer->_effectNode->getChildren(), paused);
    }
}

void playSound(const char* path) {
    GameSound::getInstance()->playEffect(path);
}

// The lessons that show a message for fCoursePauseTime, and the game layer's timer that ends it.
struct TimedLesson {
    uint32_t step;
    const char* text;
    void (GameControl::*timeOut)(float);
};

// showTimedLesson takes the first row whose step matches, so a second row for the same step would
// have no effect.
const TimedLesson kTimedLessons[] = {
    {COURSE_STEP_ATTACK_EXPLAIN, kCourseAttackExplain, &GameControl::cutFruitCalmExplainTimeOut},
    {COURSE_STEP_CUT_EXPLAIN, kCourseWellDone, &GameControl::cutFruitCalmExplainTimeOut},
    {COURSE_STEP_AVOID_FAIL, kCourseTryAgain, &GameControl::cutFruitAvoidFailTimeOut},
    {COURSE_STEP_AVOID_EXPLAIN, kCourseNiceAvoid, &GameControl::cutFruitCalmExplainTimeOut},
};

// The lessons about one warrior: cutting the fruit thrown at it, letting its bomb pass.
struct WarriorLesson {
    uint32_t step;
    WarriorIndex warrior;
};

const WarriorLesson kWarriorLessons[] = {
    {COURSE_STEP_CUT_RIGHT, WARRIOR_NIUZAI},
    {COURSE_STEP_CUT_LEFT, WARRIOR_WUSHI},
    {COURSE_STEP_AVOID_RIGHT, WARRIOR_NIUZAI},
    {COURSE_STEP_AVOID_LEFT, WARRIOR_WUSHI},
};

}  // namespace

// Steps outside the table fall back to WARRIOR_NIUZAI, so the answer only means something for the
// cut and avoid steps. Callers check the step themselves, and the attack prompt names its own
// warrior.
WarriorIndex GameCourse::lessonWarrior(uint32_t step) {
    for (const WarriorLesson& lesson : kWarriorLessons) {
        if (lesson.step == step) return lesson.warrior;
    }
    return WARRIOR_NIUZAI;
}

uint16_t GameCourse::fingersOn(const GameControl* layer, WarriorIndex warrior) {
    return warrior == WARRIOR_WUSHI ? layer->_leftTouchCount : layer->_rightTouchCount;
}

// Setting _inCourseStep stops courseProc from dispatching the step again; without it the dialog
// and its timer would be set up anew on each call. A step with no row in the table changes
// nothing.
void GameCourse::showTimedLesson() {
    GameControl* layer = liveLayer();
    if (!layer) return;
    for (const TimedLesson& lesson : kTimedLessons) {
        if (lesson.step != _courseStep) continue;
        _inCourseStep = true;
        createCourceDialog(false, lesson.text);
        layer->scheduleOnce(eng::selector(lesson.timeOut), fCoursePauseTime);
        return;
    }
}

// The dialog has to exist before its counter can be coloured, as colourLetters works on the
// current label. The game is not frozen here, because the player must be able to attack.
void GameCourse::courseAttackPrompt() {
    createCourceDialog(false, kCourseAttackPrompt);
    _inCourseStep = true;
    colourAttackCounter();
    coursePrompt();
}

// Colours the three characters "3/3", which needs the label that showTimedLesson has just made.
void GameCourse::courseAttackExplain() {
    showTimedLesson();
    colourLetters(kAttackExplainIndex, 3, kExplainGreen);
}

// Leaves _inCourseStep false, so courseProc scans the fruits again until the step changes. If
// fruits are left after one is cut, the next to come low enough gets its own freeze.
void GameCourse::courseCutFruitCalm() {
    GameControl* layer = liveLayer();
    if (!layer) return;
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    const float margin = ScreenAdaptation::getYWithWinScale(kCutFreezeMargin, layer);
    for (const auto& item : layer->_fruitArray->items()) {
        const auto* fruit = static_cast<FunnySprite*>(item.get());
        const eng::Sprite* sprite = fruit->getFruit();
        if (!sprite) continue;
        const WarriorIndex warrior = fruit->getWarrior();
        const eng::Vec2 mouth = cats->GetMouthPoint(layer, warrior);
        // Measured from the fruit's lower edge, not its middle. If the mouth were at y 200, the
        // range height 300 and the margin 25, the limit would be 475, and a fruit 80 high would
        // freeze once its position fell to 515.
        const float lowerEdge = sprite->getPositionY() - sprite->getContentSize().height / 2;
        // The range height is taken in design points here; only the margin follows the screen.
        if (lowerEdge <= mouth.y + fAttackRangeHeight - margin) {
            // One fruit at a time: the freeze waits for this one.
            createCourceDialog(true, kCourseAttackFruit);
            coursePrompt();
            createAttackFruitCourseMaskLayer(warrior);
            return;
        }
    }
}

void GameCourse::courseCutFruitCalmExplain() {
    showTimedLesson();
}

// Freezes the game for the first bomb that is below the middle of the screen but not yet touching
// the lesson cat's mouth area. It runs from courseProc until such a bomb turns up, and again from
// touchesBeganProc if a finger comes back down on that side.
void GameCourse::courseAvoidBomb() {
    GameControl* layer = liveLayer();
    if (!layer) return;
    const WarriorIndex warrior = lessonWarrior(_courseStep);
    const eng::Rect mouth = CatSpriteManager::getInstance()->getMouthRect(layer, warrior);
    const float middle = layer->_visibleOrigin.y + layer->_visibleSize.height / 2;
    for (const auto& item : layer->_bombArray->items()) {
        const eng::Sprite* sprite = static_cast<FunnySprite*>(item.get())->getFruit();
        // With the visible area from y 0 to 960 the middle is 480: a bomb at 500 is passed over,
        // one at 470 freezes the game. A bomb already overlapping the mouth is left for
        // IsEatBombCourse to judge.
        if (!sprite || sprite->getPositionY() >= middle || sprite->getBoundingBox().intersectsRect(mouth)) {
            continue;
        }
        // A second freeze in the same lesson keeps the dialog that is already up; only the first
        // one creates it.
        if (!_inCourseStep) {
            _inCourseStep = true;
            createCourceDialog(false, kCourseLeaveFinger);
        }
        pauseGameForCourse();
        coursePrompt();
        createAvoidBombCourseMaskLayer(warrior);
        return;
    }
}

void GameCourse::courseAvoidBombFail() {
    showTimedLesson();
}

void GameCourse::courseAvoidBombExplain() {
    showTimedLesson();
}

// Moving to COURSE_STEP_PERIOD_OVER is what keeps this from running twice, as courseDispatch has
// no case for that step. It is also the step startGameWithCourse looks for when choosing to finish
// the tutorial.
void GameCourse::coursefirstPeriodOver() {
    stopFunnySpriteWitchCourse();
    _courseStep = COURSE_STEP_PERIOD_OVER;
    // The lessons are passed: a restart from here on goes straight to normal play.
    GameArchive::getInstance()->setValueByKey(kKeyIsFirstRun, eng::Value(false));
    GameControl* layer = liveLayer();
    if (layer && GameControl::isGameRunning()) {
        playSound(asset::kGameStartSound);
        layer->startSendFruits();
    }
}

void GameCourse::overCourseStep() {
    _courseStep = COURSE_STEP_NONE;
    _retryStep = 0;
    GameControl::_isFirstRun = false;
    stopFunnySpriteWitchCourse();
    GameArchive::getInstance()->setValueByKey(kKeyIsFirstRun, eng::Value(false));
    GameControl* layer = liveLayer();
    if (layer && GameControl::isGameRunning()) {
        layer->startSendFruits();
    }
    // Everything that needs the layer or the members comes before this, since the static reference
    // may be the last one. The flag set afterwards is static, so it stays valid, and courseProc
    // reads it to stop early.
    releaseInstance();
    isCourseOver = true;
}

// Takes down the mask, ring, finger and dialog, then lets the layer cut. True means no fruit is
// left after the cut, which is the condition for resumeGameForCourse to move on.
bool GameCourse::checkAttackFruit(WarriorIndex warrior) {
    GameControl* layer = liveLayer();
    if (!layer) return false;
    removeMaskClip(warrior == WARRIOR_NIUZAI ? tagAttackMaskClipNiuzai : tagAttackMaskClipWushi);
    layer->removeChildByTag(tagAttackRangeYuan, true);
    removePromptFinger();
    removeCourseDialog();
    layer->isCutFruit();
    return layer->_fruitArray->count() == 0;
}

void GameCourse::isAvoidBombCourse() {
    GameControl* layer = liveLayer();
    if (!layer) return;
    // Against either cat's mouth, whoever the bomb is thrown at.
    judgewalk::walk(layer, layer->_bombArray,
                    [this](FunnySprite& bomb, const judgewalk::Ranges& ranges, bool& removed) {
                        // A bomb in neither range gives an empty optional and is left alone.
                        const std::optional<WarriorIndex> met = judgewalk::firstRangeMet(bomb, ranges);
                        return met && IsEatBombCourse(&bomb, *met, removed);
                    });
}

// The result is true only when the bomb goes off. A bomb that gets past returns false but still
// sets removed, so a caller must read that flag to know whether the bomb left the array.
bool GameCourse::IsEatBombCourse(FunnySprite* bomb, WarriorIndex warrior, bool& removed) {
    GameControl* layer = liveLayer();
    if (!layer || !bomb || !bomb->getFruit()) return false;
    // Taking the bomb out of _bombArray could drop its last reference, so this one holds it until
    // the method returns.
    const eng::RefPtr<FunnySprite> keep(bomb);
    eng::Sprite* sprite = bomb->getFruit();
    CatSpriteManager* cats = CatSpriteManager::getInstance();

    // Meeting a bomb counts as a failure only while the cat is in its acting state; in any other
    // state the bomb is followed until it has passed.
    if (cats->getCatState(layer, warrior) == CAT_STATE_ACT) {
        cats->changeCatState(layer, warrior, CAT_STATE_DIE);
        GameSound* sound = GameSound::getInstance();
        sound->playWarriorEffect(warrior, FunnySpriteManger::getFruitSoundPath(warrior, FRUIT_BOMB).c_str());
        sound->playWarriorEffect(warrior, asset::kExplodeSound);
        // Read before the sprite is detached, as the blast is placed there afterwards.
        const eng::Vec2 at = sprite->getPosition();
        sprite->removeFromParentAndCleanup(true);
        if (eng::SkeletonAnimation* blast =
                SpeciallyEffect::getInstance()->playEffectByIndex(layer, EFFECT_EXPLOSION_1, at)) {
            layer->_timeOutEffects->addObject(blast);
        }
        layer->_bombArray->removeObject(bomb);
        removed = true;
        ++FruitTally::current().bombsHit;
        _inCourseStep = false;
        // The lesson to repeat follows the cat that was hit, not the step that was running: a hit
        // on WARRIOR_NIUZAI during COURSE_STEP_AVOID_LEFT leads back to COURSE_STEP_AVOID_RIGHT.
        // retryAfterFail reads this once the message ends.
        _retryStep = warrior == WARRIOR_NIUZAI ? COURSE_STEP_AVOID_RIGHT : COURSE_STEP_AVOID_LEFT;
        _courseStep = COURSE_STEP_AVOID_FAIL;
        removeCourseDialog();
        layer->removeChildByTag(tagAttackRangeYuan, true);
        return true;
    }

    // The bomb is still over the mouth; it has got through once its middle is past the mouth.
    const float middle = sprite->getBoundingBox().getMidX();
    const float mouthX = cats->GetMouthPoint(layer, warrior).x;
    // The bomb leaves toward the screen edge on the cat's side. With a mouth at x 100,
    // WARRIOR_WUSHI's bomb has passed at 99 but not at 100; for WARRIOR_NIUZAI with a mouth at
    // 540, it has passed at 541.
    const bool passed = warrior == WARRIOR_WUSHI ? middle < mouthX : middle > mouthX;
    if (!passed) return false;
    layer->_bombArray->removeObject(bomb);
    removed = true;
    _inCourseStep = false;
    // WARRIOR_NIUZAI's bomb leads on to the left lesson, while WARRIOR_WUSHI's ends the bomb
    // lessons with the praise message.
    if (warrior == WARRIOR_WUSHI) {
        playSound(asset::kCoursePassSound);
        _courseStep = COURSE_STEP_AVOID_EXPLAIN;
    } else {
        playSound(asset::kStepPassSound);
        _courseStep = COURSE_STEP_AVOID_LEFT;
    }
    removeCourseDialog();
    return false;
}

void GameCourse::pauseGameForCourse() {
    GameControl* layer = liveLayer();
    if (!layer) return;
    // Recorded even while the player's own pause is on, so that resumeAfterPlayerPause can apply
    // the freeze later.
    _frozen = true;
    if (layer->isPausedByPlayer()) return;
    GameControl::setGameStatPause();
    setThrownPaused(layer, true);
}

// Puts the tutorial's freeze back when the player's pause ends, provided the course belongs to
// this layer. If fingers changed meanwhile, both touch checks are run again, since the new state
// may already satisfy the lesson.
void GameCourse::resumeAfterPlayerPause(GameControl* layer, bool fingersChanged) {
    GameCourse* course = _instance;
    if (!course || !course->_frozen || course->liveLayer() != layer) return;
    GameControl::setGameStatPause();
    setThrownPaused(layer, true);
    if (!fingersChanged) return;
    course->touchesBeganProc();
    // The first check can resume the game and run a cut, so the saved pointer is compared with the
    // instance before it is used again.
    if (course == _instance) course->touchesEndedProc();
}

// Does nothing during the player's pause, and leaves _frozen set so the freeze survives it.
// Otherwise it sets everything moving and recounts the touches before the step is judged.
void GameCourse::resumeGameForCourse() {
    GameControl* layer = liveLayer();
    if (!layer || layer->isPausedByPlayer()) return;
    _frozen = false;
    GameControl::setGameStateRun();
    setThrownPaused(layer, false);
    eng::Director::getInstance().getScheduler()->resumeTarget(layer);
    layer->recountTouches();
    switch (_courseStep) {
        case COURSE_STEP_CUT_RIGHT:
        case COURSE_STEP_CUT_LEFT: {
            if (checkAttackFruit(lessonWarrior(_courseStep))) {
                playSound(asset::kStepPassSound);
                // Relies on the next lesson having the next step number. While fruit remains, the
                // step stays as it is.
                ++_courseStep;
            }
            break;
        }
        case COURSE_STEP_AVOID_RIGHT:
        case COURSE_STEP_AVOID_LEFT:
            // The step does not advance here: IsEatBombCourse decides it when the bomb hits or
            // passes. The dialog stays up until then.
            removePromptFinger();
            layer->removeChildByTag(tagAttackRangeYuan, true);
            break;
        default:
            break;
    }
}

// Shortens the interval in a straight line as difficulty rises. With a standard of 1 and a maximum
// of 5, difficulty 2 gives 1 - 1/4, or 0.75 of fSendIntervalOnce. At 5 the product is 0 and beyond
// it negative, so the minimum interval takes over.
float GameCourse::courseSendInterval(float difficulty) {
    float interval = fSendIntervalOnce;
    const float span = fMaxDifficultyUnit - fStandardDifficulty;
    // A broken configuration with no span keeps the plain interval.
    if (difficulty >= fStandardDifficulty && span > 0) {
        interval = (1 - (difficulty - fStandardDifficulty) / span) * fSendIntervalOnce;
    }
    return std::max(interval, minSendInterval());
}

// The difficulty is refreshed before it is read, because the interval is worked out once, when the
// timer is scheduled.
void GameCourse::startFunnySpriteWitchCourse() {
    GameControl* layer = liveLayer();
    if (!layer) return;
    layer->setLastRunTime(0, WARRIOR_WUSHI);
    layer->setLastRunTime(0, WARRIOR_NIUZAI);
    layer->reflushDifficulty();
    layer->schedule(eng::selector(&GameControl::sendABatchFruitsCourse), courseSendInterval(layer->getdifficulty()),
                    eng::kRepeatForever, fSenderdelay);
}

void GameCourse::stopFunnySpriteWitchCourse() {
    if (GameControl* layer = liveLayer()) {
        layer->unschedule(eng::selector(&GameControl::sendABatchFruitsCourse));
    }
}
