// GameControl: creation, the state machine, keys and the frame update.

#include "game/GameControl.h"

#include <algorithm>

#include <cstdlib>

#include "common/AssetPaths.h"
#include "eng/app/Director.h"
#include "eng/assets/TextureCache.h"
#include "app/JavaInterface.h"
#include "app/RandomSeed.h"
#include "app/ScreenAdaptation.h"
#include "eng/base/Log.h"
#include "course/GameCourse.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/ArcadeModeInterface.h"
#include "game/GameModeInterface.h"
#include "game/JudgeWalk.h"
#include "game/ZenModeInterface.h"
#include "eng/input/EventDispatcher.h"
#include "eng/scene/Sprite.h"
#include "eng/schedule/Scheduler.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/ui/Button.h"
#include "eng/ui/Layout.h"
#include "eng/ui/TextBMFont.h"
#include "ui/GamePauseLayer.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"
#include "ui/SpeciallyEffect.h"
#include "ui/UIManagerAndMenu.h"
#include "eng/ui/Widget.h"
#include "warrior/CatSpriteManager.h"

GameState GameControl::_gameState = GAME_STATE_OUT;
GameMode GameControl::_curMode = GAME_MODE_CLASSIC;
GameEndReason GameControl::_endReason = GAME_END_NONE;
bool GameControl::_isFirstRun = true;
// The first init loads the settings and sends the launch event while this is true, then clears it,
// so later layers skip both.
bool GameControl::_isRestart = true;
int32_t GameControl::_max_score = 0;
int32_t GameControl::_max_arcade_score = 0;
int32_t GameControl::_max_zen_score = 0;
GameControl* GameControl::_curGamelayer = nullptr;

namespace {

const eng::Color3B kDimmed(169, 169, 169);
// Seconds after the layer is made: a few frames, the first of them on screen by then. One
// picture a frame keeps the title moving while the rest decode.
constexpr float kDecodePicturesAfter = 0.1f;

// The reference taken here is the one releaseArray gives back in the destructor; without it the
// array could vanish between frames.
eng::Array* createRetainedArray() {
    eng::Array* array = eng::Array::create();
    array->retain();
    return array;
}

// Takes the member by reference so that it ends up null: a second call, or one for an array never
// created, does nothing.
void releaseArray(eng::Array*& array) {
    if (array) {
        array->release();
        array = nullptr;
    }
}

UIManagerAndMenu* menus() {
    return UIManagerAndMenu::getInstance();
}

void tint(eng::Node* node, const eng::Color3B& color) {
    if (node) {
        node->setColor(color);
    }
}

// Pauses or resumes a node and everything below it.
void holdTree(eng::Node* node, bool paused) {
    if (paused) {
        node->pause();
    } else {
        node->resume();
    }
    for (eng::Node* child : node->getChildren()) {
        holdTree(child, paused);
    }
}

}  // namespace

eng::Scene* GameControl::createScene() {
    eng::Scene* scene = eng::Scene::create();
    GameControl* layer = GameControl::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// A layer whose init fails is deleted at once, so the destructor has to cope with members that are
// still null. Otherwise autorelease leaves the layer to whoever retains it, such as the scene.
GameControl* GameControl::create() {
    GameControl* layer = new GameControl();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameControl::~GameControl() {
    releaseArray(_fruitArray);
    releaseArray(_starArray);
    releaseArray(_bombArray);
    releaseArray(_fragmentArray);
    releaseArray(_timeOutEffects);
    if (_pauseLayer) {
        _pauseLayer->release();
        _pauseLayer = nullptr;
    }
    // Done by hand here because, left to the base class destructor, the children would go only
    // after the fruit scheduler and the mode object had been released.
    removeAllChildren();
    FunnySpriteManger::releaseFruitScheduler(this);
    for (AttackInfo*& info : _attackInfo) {
        delete info;
        info = nullptr;
    }
    releaseGameModeInterFace();
    // A later layer may already have taken over; only forget ourselves.
    if (_curGamelayer == this) {
        _curGamelayer = nullptr;
    }
}

bool GameControl::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    _winScale = ScreenAdaptation::getWinScale();
    _originOffset = ScreenAdaptation::_originOffset;
    for (AttackInfo*& info : _attackInfo) {
        info = new AttackInfo();
    }
    _curGamelayer = this;

    _fruitArray = createRetainedArray();
    _starArray = createRetainedArray();
    _bombArray = createRetainedArray();
    _fragmentArray = createRetainedArray();
    _timeOutEffects = createRetainedArray();

    srand48(gameRandomSeed());

    if (_isRestart) {
        loadDynamicData();
        if (!loadGameStaticData()) return false;
        setStaticData();
    }
    CreatVisibleInfo();

    menus()->setCurGameLayer(this);
    menus()->CreateUILayer(this);
    menus()->CreateBackground(this);
    menus()->CreateMainMenu(this);
    menus()->CreateUIMenu(this);
    ScoreBoard::getInstance()->createMaxScpreLabel(this);
    CreatePauseLayer();
    if (_pauseLayer) {
        menus()->showUiLayOutInLogo(_pauseLayer, true);
    }

    CreatCatSprine();
    FunnySpriteManger::initFruitScheduler(this);
    createStatus();

    _effectNode = eng::Node::create();
    addChild(_effectNode, 1);

    prepareBMGAndEffect();

    listenKeyboard();
    schedule(eng::selector(&GameControl::decodeNextPicture), 0, eng::kRepeatForever, kDecodePicturesAfter);

    if (_isRestart) {
        callAdEvent(ADVERT_EVENT_LAUNCH);
        _isRestart = false;
    }

    if (!isInLogo()) {
        // A replay of a first-run classic game is the tutorial's game.
        if (isFirstRun() && _curMode == GAME_MODE_CLASSIC) {
            GameCourse::getInstance(this)->startGameWithCourse(this);
        } else {
            startGame();
        }
    } else {
        if (_logo) {
            _logo->setVisible(true);
        }
        GameSound::getInstance()->changeBGM(asset::kLogoMusic);
    }
    return true;
}

void GameControl::CreatVisibleInfo() {
    const eng::Director& director = eng::Director::getInstance();
    _visibleSize = director.getVisibleSize();
    _visibleOrigin = director.getVisibleOrigin();
}

// The listener has this layer as its target, so pauseEventListenersForTarget in pauseGame also
// silences the back key here until resumeGame.
void GameControl::listenKeyboard() {
    eng::EventListenerKeyboard* listener = eng::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) { onKeyPressed(key, event); };
    listener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) { onKeyReleased(key, event); };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void GameControl::onKeyPressed(eng::KeyCode, eng::Event*) {}

void GameControl::onKeyReleased(eng::KeyCode key, eng::Event*) {
    if (key != eng::KeyCode::KEY_BACK) {
        return;
    }
    switch (_gameState) {
        case GAME_STATE_STOP:
            // Leaving in the delay before the result screen keeps the result all the same.
            if (_gameMode) {
                unschedule(eng::selector(&GameControl::overGame));
                overGame(0);
            }
            if (UIManagerAndMenu::_isInSignInGuid) {
                clearSignGuid();
            }
            returnToLogo();
            break;
        case GAME_STATE_OUT:
            closeGame();
            break;
        case GAME_STATE_RUN:
        case GAME_STATE_PAUSE:
            // The player's own pause waits for its continue button; a lesson's freeze can be paused.
            if (isPausable()) {
                pauseGame();
            }
            break;
    }
}

// Pins the picture's middle row to the middle of the visible area, which turns the general cover
// into plain centring.
void GameControl::adaptSpriteToScreen(eng::Sprite* sprite) {
    const eng::Size& picture = sprite->getTextureRect().size;
    const eng::Director& director = eng::Director::getInstance();
    coverScreenWith(sprite, picture.height / 2, director.getVisibleOrigin().y + director.getVisibleSize().height / 2);
}

void GameControl::coverScreenWith(eng::Sprite* sprite, float pictureY, float screenY) {
    const eng::Director& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Vec2 origin = director.getVisibleOrigin();
    sprite->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    // The rectangle's size, not its far edge: a frame that sits away from its atlas's corner
    // would otherwise fall short of the screen's edges.
    const eng::Size& picture = sprite->getTextureRect().size;
    // An empty picture would divide by zero below; it keeps the centred position just set and its
    // old scale.
    if (picture.width <= 0 || picture.height <= 0) {
        return;
    }
    // One factor for both axes keeps the picture's proportions; what overflows is cropped.
    const float scale = std::max(visible.width / picture.width, visible.height / picture.height);
    sprite->setScale(scale);
    const float half = picture.height * scale / 2;
    // Places the picture so that row pictureY lands on screenY. For an 800x600 picture on an
    // 800x480 screen with origin 0, scale is max(1, 0.8) = 1 and half is 300; row 100 at height 0
    // gives a centre of 0 + (300 - 100) = 200.
    const float centre = screenY + (picture.height / 2 - pictureY) * scale;
    // The lower bound keeps the top edge from dropping below the screen's top, the upper one keeps
    // the bottom edge from rising above its bottom. In the same example the range is 180 to 300,
    // so 200 stays, while row 200 at height 0 would give 100 and be moved to 180. std::clamp needs
    // the bounds in this order, which rests on the scale covering the height.
    sprite->setPositionY(std::clamp(centre, origin.y + visible.height - half, origin.y + half));
}

void GameControl::darkenGameLayer() {
    tint(_background, kDimmed);
    for (eng::SkeletonAnimation* cat : _catSkeleton) {
        tint(cat, kDimmed);
    }
}

void GameControl::startGame() {
    createGameModeInterface(_curMode);
    if (_gameMode) {
        _gameMode->setGameModeParam();
    }
    GameSound::getInstance()->playEffect(asset::kGameStartSound);
    showWarriorExcetingBar();
    menus()->HideMainMenuLayOut(this);
    if (_pauseLayer) {
        menus()->hidePauseMuneLayOut(_pauseLayer);
    }
    menus()->HideUiLayOut(this);
    GameSound::getInstance()->changeBGM(asset::kGameMusic);
    setGameStateRun();
    resetdifficulty();
    if (_gameMode) {
        _gameMode->startModeContent();
    }
    startSendFruits();
    SpeciallyEffect::getInstance()->clearRunEndAnimations();

    listenTouches();
    ScoreBoard::getInstance()->CreateScoreLable(this, 2);
    scheduleUpdateWithPriority(UPDATE_ORDER_GAME_LAYER);
    decodePictures();
}

// Once decodePictures has decoded the rest at a game's start, the next call finds nothing left and
// drops the timer.
void GameControl::decodeNextPicture(float) {
    if (!eng::TextureCache::getInstance().decodeNext()) {
        unschedule(eng::selector(&GameControl::decodeNextPicture));
    }
}

void GameControl::decodePictures() { eng::TextureCache::getInstance().decodeAll(); }

void GameControl::stopGame(GameEndReason reason) {
    _endReason = reason;
    if (_gameMode) {
        _gameMode->stopModeContent();
    }
}

void GameControl::overGame(float) {
    menus()->ShowMainMenuLayOut(this);
    if (_pauseLayer) {
        menus()->showPauseMuneLayOut(_pauseLayer);
        menus()->showUiLayOutInGame(_pauseLayer, true);
    }
    SpeciallyEffect::getInstance()->clearRunEndAnimations();
    _timeOutEffects->removeAllObjects();
    unscheduleUpdate();
    _fruitArray->removeAllObjects();
    _bombArray->removeAllObjects();
    _fragmentArray->removeAllObjects();
    // The final score stays on the layer, as the result shows it: the run report reads it there.
    ScoreBoard* scores = ScoreBoard::getInstance();
    scores->updateMaxScore(this, _curMode);
    scores->ShowMaxScoreLable(this);
    scores->showEndReason(this, _endReason);
    darkenGameLayer();
    if (_gameMode) {
        _gameMode->overModeContent();
    }
    releaseGameModeInterFace();
}

void GameControl::pauseGame() {
    setGameStatPause();
    _playerPause = true;
    // Off the pause screen: the main layout it sits in is drawn above the shade.
    if (_pauseButton) {
        _pauseButton->setEnabled(false);
        _pauseButton->setVisible(false);
    }
    eng::Director& director = eng::Director::getInstance();
    director.getEventDispatcher().pauseEventListenersForTarget(this);
    director.getScheduler()->pauseTarget(this);
    holdGameNodes(true);
    _lastSecondsSound.followClock(false);
    callAdEvent(ADVERT_EVENT_PAUSE);
    if (_pauseLayer) {
        // Over whatever the game added since (the tutorial's dialog and finger share its z-order),
        // with the main layout's buttons of the pause screen above its shade.
        reorderChild(_pauseLayer, _pauseLayer->getLocalZOrder());
        if (_uiLayout) {
            reorderChild(_uiLayout, _uiLayout->getLocalZOrder());
        }
        _pauseLayer->setVisible(true);
        _pauseLayer->workIn();
    }
}

void GameControl::pauseWhileAway() {
    if (isPausable()) {
        pauseGame();
    } else if (_playerPause && _pauseLayer) {
        _pauseLayer->stopCountDown();
    }
}

void GameControl::resumeGame() {
    _playerPause = false;
    setGameStateRun();
    if (_pauseLayer) {
        _pauseLayer->setVisible(false);
    }
    if (_pauseButton) {
        _pauseButton->setEnabled(true);
        _pauseButton->setVisible(true);
    }
    eng::Director& director = eng::Director::getInstance();
    director.getEventDispatcher().resumeEventListenersForTarget(this);
    holdGameNodes(false);
    _lastSecondsSound.followClock(!isInSpuerEvent(SUPER_EVENT_FROZEN));
    director.getScheduler()->resumeTarget(this);
    // A lesson frozen before the player paused stays frozen until its fingers answer it.
    GameCourse::resumeAfterPlayerPause(this, recountTouches());
}

void GameControl::holdGameNodes(bool paused) {
    // Every flight runs on the fruit scheduler, also those no list holds any more.
    eng::Scheduler* scheduler = eng::Director::getInstance().getScheduler();
    if (_fruitScheduler) {
        if (paused) {
            scheduler->pauseTarget(_fruitScheduler);
        } else {
            scheduler->resumeTarget(_fruitScheduler);
        }
    }
    // The menus stay live: the pause layer counts down and its buttons answer.
    for (eng::Node* child : getChildren()) {
        if (child != _pauseLayer && child != _uiLayout) {
            holdTree(child, paused);
        }
    }
    // The mode's labels are widgets of the main layout, which is drawn above the shade for its
    // buttons: they go under the pause, and the ready label comes back only while its show runs.
    if (_modeTimeLable) {
        holdTree(_modeTimeLable, paused);
        _modeTimeLable->setVisible(!paused);
    }
    if (_modeReadyLable) {
        holdTree(_modeReadyLable, paused);
        _modeReadyLable->setVisible(!paused && _modeReadyLable->getNumberOfRunningActions() > 0);
    }
    // The pause layer's shade greys the game; nothing is tinted on its own.
    if (paused) {
        FunnySpriteManger::pauseAllFruitStar(this);
    } else {
        FunnySpriteManger::resumeAllFruitStar(this);
    }
}

void GameControl::returnToLogo() {
    // Must precede createScene: the new layer's init reads this state and would start another game
    // if it were not GAME_STATE_OUT.
    setGameStateOut();
    GameSound::getInstance()->stopBGM();
    GameCourse::getInstance(this)->rewindForReturn();
    // The argument is evaluated first, so the new layer is fully built and already the current one
    // while this layer still exists.
    eng::Director::getInstance().replaceScene(createScene());
}

void GameControl::closeGame() {
    callAdEvent(ADVERT_EVENT_EXIT);
}

void GameControl::menuCloseCallback(eng::Ref*) {
    closeGame();
}

void GameControl::callAdEvent(AdvertEventId id) {
    JavaInterface::getInstance()->callAdvertEventMethod(id);
}

void GameControl::createGameModeInterface(GameMode mode) {
    releaseGameModeInterFace();
    switch (mode) {
        case GAME_MODE_CLASSIC:
            // The classic rules are the base class itself; the other modes derive from it.
            _gameMode = new GameModeInterface();
            break;
        case GAME_MODE_ARCADE:
            _gameMode = new ArcadeModeInterface();
            break;
        case GAME_MODE_ZEN:
            _gameMode = new ZenModeInterface();
            break;
        default:
            eng::logError("game mode %d has no rules object", static_cast<int>(mode));
            return;
    }
    // The count goes from 1 after new to 2 with retain, and back to 1 when the pool drains. That
    // last reference is the one releaseGameModeInterFace gives back.
    _gameMode->autorelease();
    _gameMode->retain();
}

void GameControl::releaseGameModeInterFace() {
    if (_gameMode) {
        _gameMode->release();
        _gameMode = nullptr;
    }
}

// The forwarders run only while a mode object exists (between startGame and overGame); the
// checks keep a stray timer from reaching a released one.
void GameControl::update(float dt) {
    if (_gameMode) {
        _gameMode->layerUpdate(dt);
    }
}

void GameControl::sendABatchFruits(float dt) {
    if (_gameMode) {
        _gameMode->sendABatchFruits(dt);
    }
}

void GameControl::startSendFruits() {
    if (_gameMode) {
        _gameMode->startSendFruits();
    }
}

// Needs no mode object, since the batch timer is scheduled on the layer.
void GameControl::stopSendFruits() {
    unschedule(eng::selector(&GameControl::sendABatchFruits));
}

bool GameControl::isCutFruit() {
    return _gameMode ? _gameMode->isCutFruit() : true;
}

// True makes isAvoidBomb end its walk and report a hit; without a mode object no contact counts as
// one.
bool GameControl::hitBombProc(FunnySprite* bomb, WarriorIndex warrior, bool& removed) {
    return _gameMode ? _gameMode->hitBombProc(bomb, warrior, removed) : false;
}

bool GameControl::leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed, unsigned& cutCount) {
    return _gameMode ? _gameMode->leaveOutFruitProc(fruit, warrior, removed, cutCount) : false;
}

// Only arcade and zen run on a clock, so a call in another mode, or with no mode object, is logged
// and dropped.
void GameControl::modeTimerProc(float dt) {
    if (!_gameMode) {
        eng::logWarning("exec modeTimerProc fail, only class ArcadeModeInterface could call this function!");
        return;
    }
    if (_curMode != GAME_MODE_ARCADE && _curMode != GAME_MODE_ZEN) {
        eng::logWarning(
            "exec modeTimerProc fail, only class ArcadeModeInterface or ZenModeInterface could call function "
            "modeTimerProc!");
        return;
    }
    _gameMode->modeTimerProc(dt);
}

bool GameControl::isAvoidBomb() {
    return judgewalk::walk(this, _bombArray, [this](FunnySprite& bomb, const judgewalk::Ranges& ranges, bool& removed) {
        if (judgewalk::meetsOwnRange(bomb, ranges)) {
            return hitBombProc(&bomb, bomb.getWarrior(), removed);
        }
        fruitFpsProtect(removed, &bomb);
        return false;
    });
}
