// GameCourse: the instance, the step dispatch and the tutorial's touches.

#include "course/GameCourse.h"

#include <string>

#include "common/AssetPaths.h"
#include "eng/base/Log.h"
#include "common/GameStrings.h"
#include "game/GameControl.h"
#include "game/GameModeInterface.h"
#include "eng/scene/Label.h"
#include "eng/scene/Sprite.h"
#include "ui/GamePauseLayer.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"
#include "ui/SpeciallyEffect.h"
#include "ui/UIManagerAndMenu.h"
#include "warrior/CatSpriteManager.h"

GameCourse* GameCourse::_instance = nullptr;
bool GameCourse::isCourseOver = false;

namespace {

const eng::Color3B kCounterYellow(255, 255, 0);

}  // namespace

// The layer matters only when the instance is first made; later calls ignore it, and
// startGameWithCourse binds a new one. The retain keeps the autoreleased object alive until
// releaseInstance.
GameCourse* GameCourse::getInstance(GameControl* layer) {
    if (!_instance) {
        _instance = create(layer);
        _instance->retain();
    }
    return _instance;
}

GameCourse* GameCourse::create(GameControl* layer) {
    GameCourse* course = new GameCourse();
    course->init(layer);
    course->autorelease();
    return course;
}

// The static pointer is cleared before the release, so nothing run by the destructor can reach the
// dying object through it.
void GameCourse::releaseInstance() {
    if (_instance) {
        GameCourse* course = _instance;
        _instance = nullptr;
        course->release();
    }
}

uint32_t GameCourse::getRunningStep() {
    return _instance ? _instance->_courseStep : COURSE_STEP_NONE;
}

GameCourse::~GameCourse() = default;

bool GameCourse::init(GameControl* layer) {
    resetInstance(layer);
    return true;
}

// Drops the references to the finger and label without detaching them from their parent.
void GameCourse::resetInstance(GameControl* layer) {
    _gameLayer = layer;
    _courseStep = COURSE_STEP_NONE;
    _PromptFinger.reset();
    _dialogLable.reset();
    _inCourseStep = false;
    _frozen = false;
    _courseAttackCount = 0;
    _retryStep = 0;
}

// Compares pointers without following them, so a layer that is no longer the current one yields
// null. Methods call this before touching the layer.
GameControl* GameCourse::liveLayer() const {
    return _gameLayer && _gameLayer == GameControl::getCurLayer() ? _gameLayer : nullptr;
}

void GameCourse::startGameWithCourse(GameControl* layer) {
    if (!layer) {
        eng::logError("the tutorial cannot start without a game layer");
        return;
    }
    layer->createGameModeInterface(GameControl::_curMode);
    if (layer->_gameMode) {
        layer->_gameMode->setGameModeParam();
    }
    // Only the free game (11) moves on to the end; anything else starts the lesson from the top.
    const uint32_t next = _courseStep == COURSE_STEP_PERIOD_OVER ? COURSE_STEP_OVER : COURSE_STEP_ATTACK_PROMPT;
    // The next step has to be worked out before this call, which sets _courseStep back to none.
    resetInstance(layer);
    _courseStep = next;

    GameSound* sound = GameSound::getInstance();
    sound->playEffect(asset::kGameStartSound);
    layer->showWarriorExcetingBar();
    UIManagerAndMenu* menus = UIManagerAndMenu::getInstance();
    menus->HideMainMenuLayOut(layer);
    if (layer->_pauseLayer) {
        menus->hidePauseMuneLayOut(layer->_pauseLayer);
    }
    menus->HideUiLayOut(layer);
    sound->changeBGM(asset::kGameMusic);
    GameControl::setGameStateRun();
    layer->resetdifficulty();
    // Must follow resetdifficulty, as the sending interval is computed from the layer's
    // difficulty.
    startFunnySpriteWitchCourse();
    SpeciallyEffect::getInstance()->clearRunEndAnimations();

    layer->listenTouches();
    ScoreBoard::getInstance()->CreateScoreLable(layer, 2);
    layer->scheduleUpdate();
    layer->resetHP();
    layer->decodePictures();
}

// Starts the current step if none is in progress, then judges its progress in the same call. Steps
// that set _inCourseStep are therefore dispatched once, and the others on each call.
void GameCourse::courseProc() {
    GameControl* layer = liveLayer();
    if (!layer) {
        return;
    }
    // The last step lets go of the instance; finish this frame on it.
    const eng::RefPtr<GameCourse> keep(this);
    layer->repeateSpeciallyEffect();
    layer->warriorExcitingProc();
    if (!_inCourseStep) {
        courseDispatch();
    }
    // Set by overCourseStep during the dispatch above, after which there is no lesson left to
    // judge.
    if (isCourseOver) {
        return;
    }
    if (_courseStep == COURSE_STEP_ATTACK_PROMPT) {
        if (_courseAttackCount < kAttacksToLearn) {
            showAttackCount();
        } else {
            // Clearing the flag lets the next call dispatch the explanation step.
            _inCourseStep = false;
            removeCourseDialog();
            _courseAttackCount = 0;
            _courseStep = COURSE_STEP_ATTACK_EXPLAIN;
        }
    } else if (_courseStep != COURSE_STEP_CUT_RIGHT && _courseStep != COURSE_STEP_CUT_LEFT) {
        isAvoidBombCourse();
    }
}

void GameCourse::courseDispatch() {
    switch (_courseStep) {
        case COURSE_STEP_ATTACK_PROMPT: courseAttackPrompt(); break;
        case COURSE_STEP_ATTACK_EXPLAIN: courseAttackExplain(); break;
        case COURSE_STEP_CUT_RIGHT:
        case COURSE_STEP_CUT_LEFT: courseCutFruitCalm(); break;
        case COURSE_STEP_CUT_EXPLAIN: courseCutFruitCalmExplain(); break;
        case COURSE_STEP_AVOID_RIGHT:
        case COURSE_STEP_AVOID_LEFT: courseAvoidBomb(); break;
        case COURSE_STEP_AVOID_FAIL: courseAvoidBombFail(); break;
        case COURSE_STEP_AVOID_EXPLAIN: courseAvoidBombExplain(); break;
        case COURSE_STEP_FIRST_PERIOD_OVER: coursefirstPeriodOver(); break;
        case COURSE_STEP_OVER: overCourseStep(); break;
        default: break;
    }
}

// Writes the count over the digit in a copy of the prompt: a count of 2 gives '0' + 2, so the
// dialog reads "2/3". This holds for one digit only, which the caller ensures by stopping at
// kAttacksToLearn.
void GameCourse::showAttackCount() {
    if (!_dialogLable) {
        return;
    }
    std::string text = kCourseAttackPrompt;
    text[kAttackDigitIndex] = static_cast<char>('0' + _courseAttackCount);
    // Called again and again during the step, so an unchanged text is not laid out anew.
    if (text == _dialogLable->getString()) {
        return;
    }
    // A new text lays the letters out afresh, so the counter is coloured again.
    _dialogLable->setString(text);
    colourAttackCounter();
}

void GameCourse::colourAttackCounter() {
    colourLetters(kAttackDigitIndex, 3, kCounterYellow);
}

// A finger on the lesson's side has two effects. In a frozen cut lesson it resumes the game and
// makes the cut; in a running bomb lesson it freezes the game again if a bomb is still
// approaching.
void GameCourse::touchesBeganProc() {
    GameControl* layer = liveLayer();
    if (!layer) {
        return;
    }
    const bool held = fingersOn(layer, lessonWarrior(_courseStep)) != 0;
    if (GameControl::isGamePause()) {
        if (held && (_courseStep == COURSE_STEP_CUT_RIGHT || _courseStep == COURSE_STEP_CUT_LEFT)) {
            resumeGameForCourse();
        }
        return;
    }
    if (held && _inCourseStep && (_courseStep == COURSE_STEP_AVOID_RIGHT || _courseStep == COURSE_STEP_AVOID_LEFT)) {
        courseAvoidBomb();
    }
}

// Only a frozen bomb lesson waits for a release, and only once the last finger has left that cat's
// side.
void GameCourse::touchesEndedProc() {
    GameControl* layer = liveLayer();
    if (!layer || !GameControl::isGamePause()) {
        return;
    }
    if ((_courseStep == COURSE_STEP_AVOID_RIGHT || _courseStep == COURSE_STEP_AVOID_LEFT) &&
        fingersOn(layer, lessonWarrior(_courseStep)) == 0) {
        resumeGameForCourse();
    }
}

void GameCourse::countAttack() {
    if (_courseStep != COURSE_STEP_ATTACK_PROMPT || !_inCourseStep) {
        return;
    }
    // Counted before the new prompt is made, because fingerSide picks the cat by whether the count
    // is even or odd: 0 shows WARRIOR_WUSHI, 1 WARRIOR_NIUZAI, 2 WARRIOR_WUSHI again.
    incCount();
    removePromptFinger();
    GameSound* sound = GameSound::getInstance();
    if (getAttackCount() >= kAttacksToLearn) {
        sound->playEffect(asset::kStepPassSound);
    } else {
        coursePrompt();
        sound->playEffect(asset::kChildStepPassSound);
    }
}

// Reduces progress to two cases: past the first period, the next startGameWithCourse goes to the
// final step; otherwise the lessons start from the top.
void GameCourse::rewindForReturn() {
    _courseStep = _courseStep > COURSE_STEP_FIRST_PERIOD_OVER ? COURSE_STEP_PERIOD_OVER : COURSE_STEP_NONE;
}

// Ends a timed message by moving to the next step number; with the flag cleared, courseProc
// dispatches that step.
void GameCourse::finishTimedMessage() {
    removeCourseDialog();
    _inCourseStep = false;
    ++_courseStep;
}

// The cat that was hit was put in its dying state, so both are set back to idle before the lesson
// in _retryStep runs again.
void GameCourse::retryAfterFail() {
    if (GameControl* layer = liveLayer()) {
        CatSpriteManager* cats = CatSpriteManager::getInstance();
        cats->changeCatState(layer, WARRIOR_NIUZAI, CAT_STATE_IDLE);
        cats->changeCatState(layer, WARRIOR_WUSHI, CAT_STATE_IDLE);
    }
    _inCourseStep = false;
    removeCourseDialog();
    _courseStep = _retryStep;
    _retryStep = 0;
}
