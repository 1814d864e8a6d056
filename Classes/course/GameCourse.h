#pragma once

#include <cstdint>
#include <string>

#include "eng/base/Ref.h"
#include "common/GameEnums.h"
#include "eng/math/Math.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng

class FunnySprite;
class GameControl;

// The tutorial's steps, kept as a plain number; 12 to 16 and 18 are not used.
enum CourseStep : uint32_t {
    COURSE_STEP_NONE = 0,
    COURSE_STEP_ATTACK_PROMPT = 1,
    COURSE_STEP_ATTACK_EXPLAIN = 2,
    COURSE_STEP_CUT_RIGHT = 3,
    COURSE_STEP_CUT_LEFT = 4,
    COURSE_STEP_CUT_EXPLAIN = 5,
    COURSE_STEP_AVOID_RIGHT = 6,
    COURSE_STEP_AVOID_LEFT = 7,
    COURSE_STEP_AVOID_FAIL = 8,
    COURSE_STEP_AVOID_EXPLAIN = 9,
    COURSE_STEP_FIRST_PERIOD_OVER = 10,
    COURSE_STEP_PERIOD_OVER = 11,
    // No step leads to 14 to 18. A touch during 14, 16 or 18 leaves the warriors alone, as during
    // COURSE_STEP_AVOID_FAIL; at 17 the fruit code still throws an apple, as at COURSE_STEP_CUT_RIGHT.
    COURSE_STEP_SPARE_14 = 14,
    COURSE_STEP_SPARE_16 = 16,
    COURSE_STEP_SPARE_APPLE = 17,
    COURSE_STEP_SPARE_18 = 18,
    COURSE_STEP_OVER = 19,
};

// The guided first game: attack three times, cut a fruit at each cat, let a bomb pass each, then
// play on as a normal classic game. It freezes the game at the decisive moments and shows a
// dialog, a finger prompt and a highlight of the warrior to use.
class GameCourse : public eng::Ref {
public:
    // Character indexes of the counters in the two step-one texts ("0/3" and "3/3").
    static constexpr int kAttackDigitIndex = 39;
    static constexpr int kAttackExplainIndex = 45;
    static constexpr uint32_t kAttacksToLearn = 3;

    // Created on first use and kept until releaseInstance.
    static GameCourse* getInstance(GameControl* layer);
    static GameCourse* create(GameControl* layer);
    static void releaseInstance();
    // The step of the tutorial if one exists, 0 otherwise; creates nothing.
    static uint32_t getRunningStep();
    ~GameCourse() override;

    // Every member back to its start, on `layer`.
    void resetInstance(GameControl* layer);

    uint32_t getCourseStep() const { return _courseStep; }
    void setCourseStep(uint32_t step) { _courseStep = step; }
    uint32_t getAttackCount() const { return _courseAttackCount; }
    void incCount() { ++_courseAttackCount; }
    bool isInCourseStep() const { return _inCourseStep; }
    bool isCoursePeriodOver() const { return _courseStep == COURSE_STEP_PERIOD_OVER; }
    uint32_t getRetryStep() const { return _retryStep; }
    GameControl* getGameLayer() const { return _gameLayer; }

    // Flow, called by the game layer, the classic mode and the menus.
    void startGameWithCourse(GameControl* layer);
    void courseProc();
    void courseDispatch();
    void touchesBeganProc();
    void touchesEndedProc();
    // A warrior has started an attack: step one counts it and prompts the next one.
    void countAttack();
    // After returning to the title: the free game (11 and above) stays, anything earlier restarts.
    void rewindForReturn();
    // The ends of the timed messages (the game layer's one-shot timers land here): an explaining
    // message moves on one step, the failure message goes back to the bomb step that failed.
    void finishTimedMessage();
    void retryAfterFail();

    // The steps.
    void courseAttackPrompt();
    void courseAttackExplain();
    void courseCutFruitCalm();
    void courseCutFruitCalmExplain();
    void courseAvoidBomb();
    void courseAvoidBombFail();
    void courseAvoidBombExplain();
    void coursefirstPeriodOver();
    void overCourseStep();

    bool checkAttackFruit(WarriorIndex warrior);
    void isAvoidBombCourse();
    // True when the bomb blew up at the warrior.
    bool IsEatBombCourse(FunnySprite* bomb, WarriorIndex warrior, bool& removed);
    // The lesson's own freeze. Under the player's pause neither changes the game's state: the
    // freeze is only noted, and the player's resume finds it (resumeAfterPlayerPause).
    void pauseGameForCourse();
    void resumeGameForCourse();
    bool isFrozen() const { return _frozen; }
    // After the player's pause: a lesson frozen before it freezes the game again, and fingers
    // that went down or lifted meanwhile (`fingersChanged`) answer it.
    static void resumeAfterPlayerPause(GameControl* layer, bool fingersChanged);
    void startFunnySpriteWitchCourse();
    void stopFunnySpriteWitchCourse();
    // The throw interval of the course at a difficulty, at least minSendInterval().
    static float courseSendInterval(float difficulty);
    // The warrior a cut or bomb lesson is about; the cowboy for any other step.
    static WarriorIndex lessonWarrior(uint32_t step);
    // Fingers held on the warrior's side.
    static uint16_t fingersOn(const GameControl* layer, WarriorIndex warrior);

    // Overlays.
    void createCourceDialog(bool pause, const std::string& text);
    void removeCourseDialog();
    void coursePrompt();
    void fingerTouchCallback(eng::Node* sender);
    void actionAfterCoercivePrompt(eng::Node* sender);
    void createAttackFruitCourseMaskLayer(WarriorIndex warrior);
    void createAvoidBombCourseMaskLayer(WarriorIndex warrior);
    void removeMaskClip(int tag);
    void removePromptFinger();

    eng::Sprite* getPromptFinger() const { return _PromptFinger.get(); }
    eng::Label* getDialogLable() const { return _dialogLable.get(); }

    // Set when the tutorial has ended; never cleared in the process.
    static bool isCourseOver;

private:
    GameCourse() = default;
    bool init(GameControl* layer);
    // The layer, while it is still the game's layer: a tutorial left behind by a replaced layer
    // must not reach it.
    GameControl* liveLayer() const;
    // The warrior the finger points at in the current step.
    WarriorIndex fingerSide() const;
    eng::Vec2 fingerHighPoint(WarriorIndex warrior) const;
    eng::Vec2 fingerEdgePoint(WarriorIndex warrior) const;
    void startAttackCycles(unsigned times);
    void startAvoidCycles(unsigned times);
    void colourLetters(int first, int count, const eng::Color3B& colour);
    // Step one's "n/3" in yellow.
    void colourAttackCounter();
    void showAttackCount();
    eng::Sprite* createRangeRing(WarriorIndex warrior, const eng::Color3B& colour, uint8_t opacity);
    // The message of a timed lesson, ended by its timer fCoursePauseTime later.
    void showTimedLesson();

    uint32_t _courseStep = COURSE_STEP_NONE;
    eng::RefPtr<eng::Sprite> _PromptFinger;
    eng::RefPtr<eng::Label> _dialogLable;
    bool _inCourseStep = false;
    bool _frozen = false;
    uint32_t _courseAttackCount = 0;
    uint32_t _retryStep = 0;
    GameControl* _gameLayer = nullptr;

    static GameCourse* _instance;
};
