/*
 * Takes the first-run tutorial through changes of layer: back to the title and into play again, a
 * replay on a new scene, and the two timed modes, which must play without it. The tutorial step
 * and the first-run flag are not kept in the layer, so they carry over from one layer to the next
 * and the tests set or clear them by hand. After a scene change `layer` is fetched again from
 * GameControl, because the fixture's pointer still names the layer that was left.
 */
#include "CourseFixture.h"

#include "data/GameArchive.h"
#include "fruit/FruitTally.h"

namespace {

TEST_F(CourseTest, ReturningToTheTitleRewindsAndTheNextPlayGoesOnFromThere) {
    struct Case {
        uint32_t leftAt;
        uint32_t afterReturn;
        uint32_t afterPlay;  // one frame after the play button
    };
    const Case cases[] = {
        {COURSE_STEP_ATTACK_PROMPT, COURSE_STEP_NONE, COURSE_STEP_ATTACK_PROMPT},
        {COURSE_STEP_AVOID_FAIL, COURSE_STEP_NONE, COURSE_STEP_ATTACK_PROMPT},
        {COURSE_STEP_FIRST_PERIOD_OVER, COURSE_STEP_NONE, COURSE_STEP_ATTACK_PROMPT},
        {COURSE_STEP_PERIOD_OVER, COURSE_STEP_PERIOD_OVER, COURSE_STEP_NONE},
        {COURSE_STEP_OVER, COURSE_STEP_PERIOD_OVER, COURSE_STEP_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftAt);
        // A case that finishes the tutorial clears the flag in memory and in the archive, so both
        // are set again. Otherwise the COURSE_STEP_OVER case would begin as a game whose tutorial
        // is already done.
        GameControl::_isFirstRun = true;
        GameArchive::getInstance()->setValueByKey("IsFirstRun", eng::Value(true));
        course()->setCourseStep(c.leftAt);
        layer->returnToLogo();
        step();
        layer = GameControl::getCurLayer();
        ASSERT_TRUE(GameControl::isInLogo());
        EXPECT_EQ(courseStep(), c.afterReturn);

        UIManagerAndMenu::getInstance()->playGameEvent(layer);
        step();
        EXPECT_EQ(courseStep(), c.afterPlay);
        const bool finished = c.afterPlay == COURSE_STEP_NONE;
        EXPECT_EQ(GameControl::isFirstRun(), !finished);
        EXPECT_EQ(GameArchive::getInstance()->getValueByKey("IsFirstRun").asBool(), !finished);
        // The tutorial's thrower runs until the lesson is over, the classic one after.
        EXPECT_EQ(layer->isScheduled(eng::selector(&GameControl::sendABatchFruitsCourse)), !finished);
        EXPECT_EQ(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits)), finished);
        forgetTutorial();
    }
}

TEST_F(CourseTest, AStrayStepAtTheStartBeginsTheLessonFromTheTop) {
    layer->returnToLogo();
    step();
    layer = GameControl::getCurLayer();
    course()->setCourseStep(COURSE_STEP_CUT_EXPLAIN);
    UIManagerAndMenu::getInstance()->playGameEvent(layer);
    // No frame runs after the play button here: the stray step must be replaced within the call
    // itself.
    EXPECT_EQ(courseStep(), COURSE_STEP_ATTACK_PROMPT);
    EXPECT_TRUE(GameControl::isGameRunning());
}

TEST_F(CourseTest, AReplayOfTheFirstGameStartsTheTutorialOnTheNewLayer) {
    // No play button is pressed in this test. The first-run flag left on by the fixture is enough
    // for the new scene to start the tutorial.
    GameControl::setGameStateStop();
    eng::Director::getInstance().replaceScene(GameControl::createScene());
    step();
    layer = GameControl::getCurLayer();
    EXPECT_EQ(course()->getGameLayer(), layer);
    EXPECT_EQ(courseStep(), COURSE_STEP_ATTACK_PROMPT);
    step();
    // The prompt's opening words are exactly 26 characters. With no dialog on screen the text is
    // empty, so this fails without throwing.
    EXPECT_EQ(dialogText().substr(0, 26), "Touch the screen to attack");
}

// Builds on the plain layer fixture, because CourseTest's set-up would already have started the
// tutorial.
class FirstRunModes : public WarriorLayerTest, public ::testing::WithParamInterface<GameMode> {
protected:
    void TearDown() override {
        GameCourse::releaseInstance();
        GameControl::_isFirstRun = false;
        WarriorLayerTest::TearDown();
    }
};

TEST_P(FirstRunModes, PlayWithoutTheTutorial) {
    GameCourse::releaseInstance();
    startLayer();
    layer->loadGameStaticData();
    layer->setStaticData();
    GameControl::_isFirstRun = true;
    FruitTally::current().reset();
    UIManagerAndMenu* menus = UIManagerAndMenu::getInstance();
    if (GetParam() == GAME_MODE_ARCADE) {
        menus->playArcadeGameEvent(layer);
    } else {
        menus->playZenGameEvent(layer);
    }
    step(60 * 8);
    EXPECT_EQ(GameCourse::getRunningStep(), COURSE_STEP_NONE);
    EXPECT_EQ(layer->getChildByTag(tagDialogButtom), nullptr);
    EXPECT_GT(FruitTally::current().thrown, 0u);
    EXPECT_FALSE(GameControl::isGamePause());

    eng::Director::getInstance().getEventDispatcher().dispatchTouches(eng::TouchPhase::BEGAN, {{1, eng::Vec2(60, 300)}});
    EXPECT_EQ(layer->_catState[WARRIOR_WUSHI], CAT_STATE_ACT);
    // Playing a timed mode does not use up the first run.
    EXPECT_TRUE(GameControl::isFirstRun());
}

INSTANTIATE_TEST_SUITE_P(TimedModes, FirstRunModes, ::testing::Values(GAME_MODE_ARCADE, GAME_MODE_ZEN));

}  // namespace
