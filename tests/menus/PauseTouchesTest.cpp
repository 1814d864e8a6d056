/*
 * Drives the game through taps, touches, key events and simulated seconds, then reads the game
 * layer's counters, cat states and course step to check a pause, its countdown and the end of a
 * round. The two suites are aliases of MenuFixture, so they share its helpers and differ only in
 * the name their tests are listed under. A test calls `start` before it taps or asks for
 * `layer()`, and after the continue button it waits a little longer than fCountDownTime before it
 * expects the game to run.
 */
#include <vector>

#include "data/GameArchive.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"
#include "eng/scene/Sprite.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/ui/Layout.h"
#include "fruit/FunnySprite.h"
#include "support/MenuFixture.h"

namespace {

using PauseAndFingers = MenuFixture;

// One point on each side of the screen: a finger at the first belongs to _leftTouchCount, one at
// the second to _rightTouchCount and the cat WARRIOR_NIUZAI.
const eng::Vec2 kLeftHalf(100, 300);
const eng::Vec2 kRightHalf(380, 300);

// Press and release go out together, with no frame run between them.
void pressBack() {
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    dispatcher.dispatchKey(eng::KeyCode::KEY_BACK, true);
    dispatcher.dispatchKey(eng::KeyCode::KEY_BACK, false);
}

bool logged(const char* line) {
    return loggedExactly(line);
}

struct FingerCase {
    const char* name;
    bool downBeforePause;
    bool downAfterResume;
};

// Fingers that lift or land while the menu is up are not heard by the game, yet the counts after
// the countdown follow the fingers on the screen.
TEST_F(PauseAndFingers, CountsAfterTheResumeAreTheFingersOnTheScreen) {
    const FingerCase cases[] = {{"lifted while paused", true, false}, {"put down while paused", false, true}};
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        tap(MAIN_MENU_TAG_PLAY_ARCADE);
        runSeconds(4);
        // The finger keeps its id, 5 here and 6 on the right, from landing to lifting, so both
        // events speak of the same touch.
        if (c.downBeforePause) touch(eng::TouchPhase::BEGAN, kLeftHalf, 5);
        run->runFrames(1);
        pressBack();
        ASSERT_TRUE(GameControl::isGamePause());
        if (c.downBeforePause) {
            touch(eng::TouchPhase::ENDED, kLeftHalf, 5);
        } else {
            touch(eng::TouchPhase::BEGAN, kRightHalf, 6);
        }
        tap(MAIN_MENU_TAG_CONTINUE);
        runSeconds(fCountDownTime + 0.2);
        ASSERT_TRUE(GameControl::isGameRunning());
        // Zero in both cases: the left finger either lifted under the menu or never landed.
        EXPECT_EQ(layer()->_leftTouchCount, 0);
        EXPECT_EQ(layer()->_rightTouchCount, c.downAfterResume ? 1 : 0);
        EXPECT_EQ(layer()->_catState[WARRIOR_WUSHI], CAT_STATE_IDLE);
        EXPECT_EQ(layer()->_catState[WARRIOR_NIUZAI], c.downAfterResume ? CAT_STATE_ACT : CAT_STATE_IDLE);

        // Emptied here so that the error line looked for below can only come from the lift or the
        // second after it.
        eng::LogBook::getInstance().clear();
        if (c.downAfterResume) touch(eng::TouchPhase::ENDED, kRightHalf, 6);
        runSeconds(1);
        EXPECT_EQ(layer()->_rightTouchCount, 0);
        EXPECT_EQ(layer()->_catState[WARRIOR_NIUZAI], CAT_STATE_IDLE);
        EXPECT_FALSE(logged("error right touch count!"));
        // A free side fills its energy again.
        EXPECT_GT(layer()->_excetingValue[WARRIOR_WUSHI], 0);
        // The run ends before the process state is forgotten, so the second case begins like a new
        // process and inherits no touch count from the first.
        run.reset();
        forgetProcessState();
    }
}

TEST_F(PauseAndFingers, NothingOnTheGameLayerMovesWhilePaused) {
    start();
    tap(MAIN_MENU_TAG_PLAY_ARCADE);
    runSeconds(5);
    GameControl* game = layer();
    // Element 0 is taken next, so an empty list has to stop the test here.
    ASSERT_GT(game->_fruitArray->count(), 0u);
    // A fruit that got past its cat has left its list but still flies.
    eng::RefPtr<FunnySprite> past(game->_fruitArray->at<FunnySprite>(0));
    // `past` already holds its own reference, so the sprite outlives its removal from the array.
    game->_fruitArray->removeObject(past.get());
    touch(eng::TouchPhase::BEGAN, kLeftHalf, 5);
    run->runFrames(2);
    tap(MAIN_MENU_TAG_PAUSE);

    struct Pose {
        eng::RefPtr<eng::Node> node;
        eng::Vec2 at;
        float rotation;
        float scale;
    };
    // The poses hold references to their nodes, so a node taken off the layer during the pause
    // shows up as a wrong parent below and not as a dangling pointer.
    std::vector<Pose> poses;
    for (eng::Node* child : game->getChildren()) {
        if (child == game->_pauseLayer || child == game->_uiLayout) continue;
        poses.push_back({eng::RefPtr<eng::Node>(child), child->getPosition(), child->getRotation(), child->getScale()});
    }
    // A cat can stand in one place while its animation plays on, so the time of track 0 is
    // compared as well as the pose.
    const float catTime = game->_catSkeleton[WARRIOR_WUSHI]->getCurrent(0)->getTime();
    runSeconds(1.5);
    for (const Pose& p : poses) {
        EXPECT_EQ(p.node->getParent(), game);
        EXPECT_EQ(p.node->getPosition(), p.at);
        EXPECT_EQ(p.node->getRotation(), p.rotation);
        EXPECT_EQ(p.node->getScale(), p.scale);
    }
    EXPECT_EQ(game->_catSkeleton[WARRIOR_WUSHI]->getCurrent(0)->getTime(), catTime);
    // Read while the game is still paused. The fruit has to have left this point after the
    // countdown, which proves that it was in flight and not simply at rest.
    const eng::Vec2 pastAt = past->getFruit()->getPosition();
    tap(MAIN_MENU_TAG_CONTINUE);
    runSeconds(fCountDownTime + 0.2);
    EXPECT_NE(past->getFruit()->getPosition(), pastAt);
}

// In the first lesson a held finger and an ended prompt used to resume the game under the menu.
TEST_F(PauseAndFingers, TheLessonsPromptNeverEndsThePlayersPause) {
    start(headlessOptions(11));
    tap(MAIN_MENU_TAG_PLAY);
    runSeconds(1);
    ASSERT_EQ(GameCourse::getRunningStep(), COURSE_STEP_ATTACK_PROMPT);
    touch(eng::TouchPhase::BEGAN, kLeftHalf, 5);
    pressBack();
    ASSERT_TRUE(GameControl::isGamePause());
    // The finger stays down for these seconds, so a prompt that went on counting under the menu
    // would have time to end.
    runSeconds(7);
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_TRUE(eng::Director::getInstance().getScheduler()->isTargetPaused(layer()));
    EXPECT_TRUE(layer()->_pauseLayer->isVisible());
    EXPECT_EQ(GameCourse::getRunningStep(), COURSE_STEP_ATTACK_PROMPT);

    touch(eng::TouchPhase::ENDED, kLeftHalf, 5);
    tap(MAIN_MENU_TAG_CONTINUE);
    runSeconds(fCountDownTime + 0.2);
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(layer()->_leftTouchCount, 0);
}

// The cut lesson waits for a finger on the cowboy's side; one put down during the player's pause
// answers it once the countdown is over.
TEST_F(PauseAndFingers, AFrozenLessonStaysFrozenUntilItsFingerAnswers) {
    start(headlessOptions(11));
    tap(MAIN_MENU_TAG_PLAY);
    GameCourse* course = GameCourse::getInstance(layer());
    // The bound of 3600 passes ends the loop if the freeze never comes; the assertion after it
    // then reports that.
    for (int frame = 0; frame < 60 * 60 && !course->isFrozen(); ++frame) {
        // The attack prompt is answered with a short tap on the left, held for one frame, so that
        // the course can move on to the cut lesson.
        if (GameCourse::getRunningStep() == COURSE_STEP_ATTACK_PROMPT) {
            touch(eng::TouchPhase::BEGAN, kLeftHalf, 5);
            run->runFrames(1);
            touch(eng::TouchPhase::ENDED, kLeftHalf, 5);
        }
        run->runFrames(1);
    }
    ASSERT_TRUE(course->isFrozen());
    ASSERT_EQ(GameCourse::getRunningStep(), COURSE_STEP_CUT_RIGHT);
    // The player's pause on top of the lesson's freeze, as a lost window focus brings it.
    layer()->pauseGame();
    touch(eng::TouchPhase::BEGAN, kRightHalf, 6);
    tap(MAIN_MENU_TAG_CONTINUE);
    runSeconds(fCountDownTime + 0.2);
    EXPECT_FALSE(course->isFrozen());
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(layer()->_rightTouchCount, 1);
    EXPECT_EQ(GameCourse::getRunningStep(), COURSE_STEP_CUT_LEFT);
}

}  // namespace

namespace {

using GameEnd = MenuFixture;

TEST_F(GameEnd, BackInTheDelayBeforeTheResultKeepsTheResult) {
    start();
    tap(MAIN_MENU_TAG_PLAY_ARCADE);
    runSeconds(1);
    // A known score, 42, that can be followed into the best score, the save and the call to the
    // host.
    layer()->_arcadeScore = 42;
    layer()->stopGame(GAME_END_TIME);
    run->runFrames(1);
    // Drops the calls recorded up to now, so those found below were made from the back key
    // onwards.
    clearRecords();
    pressBack();
    EXPECT_TRUE(GameControl::isInLogo());
    EXPECT_EQ(GameControl::_max_arcade_score, 42);
    EXPECT_EQ(GameArchive::getInstance()->getValueByKey("MaxArcScore").asInt(), 42);
    bool submitted = false;
    bool advert = false;
    // The flags gather over all records, so the two calls may come in either order with others
    // between them.
    for (const HostCallRecord& r : JavaInterface::getInstance()->records()) {
        submitted |= r.call == javaGameMethod && r.id == GAME_EVENT_SUBMIT_SCORE && r.value == 42;
        advert |= r.call == javAdvertMethod && r.id == ADVERT_EVENT_GAME_OVER;
    }
    EXPECT_TRUE(submitted);
    EXPECT_TRUE(advert);
    // The title screen, with no result screen arriving later over it.
    runSeconds(fStopGameDelay + 0.5);
    EXPECT_TRUE(GameControl::isInLogo());
    EXPECT_TRUE(shown(MAIN_MENU_TAG_PLAY));
}

}  // namespace
