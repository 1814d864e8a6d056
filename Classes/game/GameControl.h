#pragma once

#include <cstdint>
#include <vector>

#include "eng/base/Containers.h"
#include "common/GameEnums.h"
#include "eng/input/EventListener.h"
#include "eng/math/Math.h"
#include "eng/scene/Scene.h"
#include "ui/ClockSound.h"

namespace eng {
class ActionManager;
class EventListenerTouchAllAtOnce;
class Label;
class ParticleSystem;
class Scheduler;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
class Layout;
class LoadingBar;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace eng

class FunnySprite;
class GameModeInterface;
class GamePauseLayer;

// Attack bookkeeping of one warrior; a plain record owned by the game layer.
struct AttackInfo {
    uint32_t _attackCount = 0;
    int32_t _cutCount = 0;
    bool _isOpen = false;
};

// The game layer: owns a game in progress and runs the application's state machine.
// Its operations are spread over files by concern (lifecycle, touch, difficulty, status, flight...).
class GameControl : public eng::Layer {
public:
    static eng::Scene* createScene();
    static GameControl* create();
    ~GameControl() override;

    void update(float dt) override;
    bool init() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onKeyPressed(eng::KeyCode key, eng::Event* event);
    void onKeyReleased(eng::KeyCode key, eng::Event* event);
    // The sign-in guide's touch listener; a tap inside its frame closes it.
    void onGuidTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onGuidTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onGuidTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onGuidTouchesCancelled(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void clearSignGuid();

    // Set-up and screen
    void CreatVisibleInfo();
    void CreatePauseLayer();
    void setUi();
    void listenKeyboard();
    // A new multi-touch listener into _touchListener, bound to the layer's touch handlers.
    void listenTouches();
    // The side counts set from the fingers really on the screen, the warriors following them:
    // fingers that went down or lifted while the listener was paused were never heard. True when
    // a count changed.
    bool recountTouches();
    // Covers the visible area, centred, with one scale for both axes; the edges are cropped.
    void adaptSpriteToScreen(eng::Sprite* sprite);
    // The same cover with the picture's row pictureY (unscaled points above its bottom edge)
    // kept at the screen height screenY, as far as covering the screen allows.
    void coverScreenWith(eng::Sprite* sprite, float pictureY, float screenY);
    eng::Vec2* getWinScale() { return &_winScale; }
    void darkenGameLayer();

    // Game flow
    void startGame();
    void stopGame(GameEndReason reason);
    void overGame(float dt);
    void pauseGame();
    void resumeGame();
    // Whether the player's pause (pause button or back key) holds the game, countdown included.
    bool isPausedByPlayer() const { return _playerPause; }
    // A game in play, or a lesson frozen for the player's answer: the player may pause either.
    bool isPausable() const { return isGameRunning() || (isGamePause() && !_playerPause); }
    // The player has gone (focus lost, window hidden): whatever the game was doing waits on the
    // pause menu, a resume countdown included.
    void pauseWhileAway();
    // Freezes or thaws everything on the layer but the menus: flights, pieces, effects, warriors.
    void holdGameNodes(bool paused);
    void returnToLogo();
    void closeGame();
    void menuCloseCallback(eng::Ref* sender);
    void callAdEvent(AdvertEventId id);

    // Mode object and its forwarders
    void createGameModeInterface(GameMode mode);
    void releaseGameModeInterFace();
    void sendABatchFruits(float dt);
    void startSendFruits();
    void stopSendFruits();
    bool isCutFruit();
    bool hitBombProc(FunnySprite* bomb, WarriorIndex warrior, bool& removed);
    bool leaveOutFruitProc(FunnySprite* fruit, WarriorIndex warrior, bool& removed, unsigned& cutCount);
    void sendABatchFruitsCourse(float dt);
    // The tutorial's one-shot timers: the end of an explaining message, the end of a failed bomb lesson.
    void cutFruitCalmExplainTimeOut(float dt);
    void cutFruitAvoidFailTimeOut(float dt);
    void modeTimerProc(float dt);
    void zenTimerProc(float dt);
    bool zenNoEnergyProc(WarriorIndex warrior);
    bool isAvoidBomb();

    // Configuration and stored settings (first layer of the process only)
    void loadDynamicData();
    // False when the configuration cannot be used: without its tags no button of the title answers.
    bool loadGameStaticData();
    void setStaticData();

    // Warriors, touch and energy
    void CreatCatSprine();
    void warriorExcitingProc();
    void incExcitingWithTouch();
    void adjustWarriorMode();
    void repeateSpeciallyEffect();
    void showWarriorExcetingBar();
    void hideWarriorExcetingBar();
    void hideWarriorMonstExcetingBar();

    // Difficulty, lives, thrower memory, super events, attack windows
    void resetdifficulty();
    void incDifficulty();
    void reflushDifficulty();
    float getdifficulty() const { return _difficulty; }
    int32_t getLowDifficultyLevel() const { return _lowDifficultyLevel; }
    float getTimeParamWithDifficulty(float t) const;
    // The classic mode's difficulty step after a scored cut; at most one step per call.
    void raiseDifficultyWithScore(int32_t score);
    void resetHP();
    void incHP();
    void descHP();
    uint32_t getHP() const { return _hp; }
    void setLastRunTime(float time, WarriorIndex warrior) { _lastRunTime[warrior] = time; }
    float getLastRunTime(WarriorIndex warrior) const { return _lastRunTime[warrior]; }
    void setLastFruitType(WarriorIndex warrior, FunnySpriteType type) { _lastFruitType[warrior] = type; }
    FunnySpriteType getLastFruitType(WarriorIndex warrior) const { return _lastFruitType[warrior]; }
    void setSpuerEventOn(SuperEventType e) { _superEventOn[e] = true; }
    void setSpuerEventOff(SuperEventType e) { _superEventOn[e] = false; }
    bool isInSpuerEvent(SuperEventType e) const { return _superEventOn[e]; }
    void generalAttakInfo(WarriorIndex warrior);
    // Credits n cuts to the warrior's window, opening one when none is open.
    void adjustAttakInfo(WarriorIndex warrior, int n);
    void openAttakWindow(WarriorIndex warrior);
    void balanceAttakInfo(WarriorIndex warrior);
    void attakInfoWushiTimeOut(float dt);
    // Pictures decode when first drawn, so the title shows without waiting for the others; those
    // are decoded one a frame once it is up, and all that are left as a game starts.
    void decodeNextPicture(float dt);
    void decodePictures();
    void attakInfoNiuzaiTimeOut(float dt);
    void fruitFpsProtect(bool& removed, FunnySprite* object);

    // Status display
    void createStatus();

    // Thrown objects, pieces and effects
    void spriteActionOverUpdate(eng::Node* node, int serial, FunnySpriteType type);
    void superStarCallback(eng::Node* node, FunnySprite* object);
    void soundAfterThrowFruite(FunnySpriteType type);
    void addFlashEffect(eng::ParticleSystem* particle);
    void shineCallback(eng::Node* ball);

    // Sound
    void prepareBMGAndEffect();

    eng::Label* getMaxScoreLable() const { return _maxScoreLable; }

    // State machine (statics survive the re-creation of the layer)
    static void setGameStateRun() { _gameState = GAME_STATE_RUN; }
    static void setGameStateStop() { _gameState = GAME_STATE_STOP; }
    static void setGameStatPause() { _gameState = GAME_STATE_PAUSE; }
    static void setGameStateOut() { _gameState = GAME_STATE_OUT; }
    static bool isGameRunning() { return _gameState == GAME_STATE_RUN; }
    static bool isGameStoped() { return _gameState == GAME_STATE_STOP; }
    static bool isGamePause() { return _gameState == GAME_STATE_PAUSE; }
    static bool isInLogo() { return _gameState == GAME_STATE_OUT; }
    static bool isFirstRun() { return _isFirstRun; }
    static GameControl* getCurLayer() { return _curGamelayer; }

    static GameState _gameState;
    static GameMode _curMode;
    static bool _isFirstRun;
    static bool _isRestart;
    static int32_t _max_score;
    static int32_t _max_arcade_score;
    static int32_t _max_zen_score;
    static GameControl* _curGamelayer;
    // Why the last game ended; GAME_END_NONE until one has.
    static GameEndReason _endReason;

    // Members in declaration order; the arrays of two are indexed by WarriorIndex.
    eng::SkeletonAnimation* _catSkeleton[WARRIOR_COUNT] = {};
    AnimationIndex _catAnimation[WARRIOR_COUNT] = {};
    CatSpriteState _catState[WARRIOR_COUNT] = {};
    float _excetingValue[WARRIOR_COUNT] = {};
    WarriorCutMode _cutMode[WARRIOR_COUNT] = {};
    eng::ui::LoadingBar* _excetingBar[WARRIOR_COUNT] = {};
    eng::ui::LoadingBar* _monstExcetingBar[WARRIOR_COUNT] = {};
    eng::Sprite* _excetingBarFrame[WARRIOR_COUNT] = {};
    AttackInfo* _attackInfo[WARRIOR_COUNT] = {};
    eng::ui::Layout* _uiLayout = nullptr;
    eng::EventListenerTouchAllAtOnce* _touchListener = nullptr;
    eng::Array* _fruitArray = nullptr;
    eng::Array* _bombArray = nullptr;
    eng::Array* _fragmentArray = nullptr;
    eng::Array* _starArray = nullptr;
    eng::Scheduler* _fruitScheduler = nullptr;
    eng::ActionManager* _fruitActionManager = nullptr;
    int32_t _classicScore = 0, _arcadeScore = 0, _zenScore = 0;
    eng::ui::Button* _playButton = nullptr;
    eng::ui::Button* _returnButton = nullptr;
    eng::ui::Button* _pauseButton = nullptr;
    eng::ui::Button* _replayButton = nullptr;
    eng::ui::Button* _arcadeButton = nullptr;
    eng::ui::Button* _zenButton = nullptr;
    eng::ui::Button* _rankingButton = nullptr;
    eng::ui::Button* _loginButton = nullptr;
    eng::ui::Button* _voiceButton = nullptr;
    eng::ui::Button* _musicButton = nullptr;
    eng::Sprite* _background = nullptr;
    eng::ui::Widget* _logo = nullptr;
    eng::Size _visibleSize;
    eng::Vec2 _visibleOrigin;
    eng::Label* _scoreLable = nullptr;
    eng::Label* _maxScoreLable = nullptr;
    GamePauseLayer* _pauseLayer = nullptr;
    float _difficulty = 0, _nextDifficulty = 0;
    int32_t _lowDifficultyLevel = 0, _nextLowDifficultyLevel = 0;
    uint16_t _leftTouchCount = 0, _rightTouchCount = 0;
    eng::ui::TextBMFont* _modeTimeLable = nullptr;
    eng::ui::TextBMFont* _modeReadyLable = nullptr;
    eng::Vec2 _winScale;
    eng::Size _originOffset;
    float _lastRunTime[WARRIOR_COUNT] = {};
    FunnySpriteType _lastFruitType[WARRIOR_COUNT] = {};
    eng::Array* _timeOutEffects = nullptr;
    eng::Node* _effectNode = nullptr;
    bool _superEventOn[SUPER_EVENT_SLOTS] = {};
    uint32_t _hp = 0;
    eng::Sprite* _hpIcons[3] = {};
    eng::Sprite* _hpLostIcons[3] = {};
    GameModeInterface* _gameMode = nullptr;
    int32_t _modeReadyTimeLeft = 0, _modeTimeLeft = 0;
    int32_t _superEventCounter[SUPER_EVENT_SLOTS] = {};
    bool _playerPause = false;
    // The ticking of the timed modes' last seconds, which keeps time with their clock.
    ClockSound _lastSecondsSound;
    // The zen mode has refused the attack of the fingers holding the side now.
    bool _energyRefused[WARRIOR_COUNT] = {};

protected:
    GameControl() = default;
};
