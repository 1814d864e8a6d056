/*
 * Drives the game's current layer through a headless run and checks the state it is in, the
 * adverts it sends to the host and when a new layer takes its place. A test starts the run, acts
 * through a mode button, the back key or a direct call on the layer, and then reads the outcome.
 * State and mode are statics of GameControl, so they carry over from one layer to the next, and
 * several tests rest on that. Where a change needs time, as a scene change or the result screen
 * does, frames are run before the outcome is read.
 */
#include "ShellFixture.h"

#include "eng/app/Backend.h"
#include "eng/assets/TextureCache.h"
#include "app/ScreenAdaptation.h"
#include "data/GameParams.h"
#include "eng/scene/Sprite.h"
#include "eng/schedule/Scheduler.h"
#include "support/CaseNames.h"
#include "support/LogSupport.h"

namespace {

using GameLayer = ShellFixture;

TEST_F(GameLayer, FirstLayerSendsTheLaunchAdvertAndShowsTheTitle) {
    start();
    GameControl* layer = GameControl::getCurLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(GameControl::isInLogo());
    EXPECT_FALSE(GameControl::_isRestart);
    EXPECT_EQ(advertIds(), std::vector<int>{ADVERT_EVENT_LAUNCH});
    EXPECT_EQ(layer->getParent(), eng::Director::getInstance().getRunningScene());
}

// The title's first frame waits for none of the pictures it does not show; the rest are decoded
// on the title soon after, one a frame.
TEST_F(GameLayer, PicturesLeftToDecodeAreDecodedOnTheTitle) {
    start();
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    // One frame decodes at most one picture, so with more than ten in the cache some must still be
    // waiting after it.
    ASSERT_GT(cache.count(), 10u);
    run->runFrames(1);
    EXPECT_TRUE(cache.decodeNext()) << "every picture was decoded before the first frame";
    // At one picture a frame, as many frames as there are pictures is enough even if none was
    // decoded yet; the ten more are slack.
    run->runFrames(static_cast<unsigned>(cache.count()) + 10);
    EXPECT_TRUE(GameControl::isInLogo());
    EXPECT_FALSE(cache.decodeNext());
}

TEST_F(GameLayer, CopiesTheScreenAdaptation) {
    harness::RunOptions options = baseOptions();
    options.frameSize = eng::Size(720, 1280);
    start(options);
    GameControl* layer = GameControl::getCurLayer();
    ASSERT_NE(layer, nullptr);
    // The frame is 720/1280 = 0.5625 as wide as it is high, so 800 points of height show 450 of
    // width. That is 450/480 = 0.9375 of the design width, and the 30 points lost are split into
    // 15 a side.
    EXPECT_FLOAT_EQ(layer->getWinScale()->x, 0.9375f);
    EXPECT_FLOAT_EQ(layer->_originOffset.width, 15);
    EXPECT_FLOAT_EQ(layer->_visibleSize.width, 450);
    // Only x is squeezed: 100 * 0.9375 = 93.75, while y keeps its 100.
    const eng::Vec2 scaled = ScreenAdaptation::getVec2WithWinScale(eng::Vec2(100, 100), layer);
    EXPECT_FLOAT_EQ(scaled.x, 93.75f);
    EXPECT_FLOAT_EQ(scaled.y, 100);
}

TEST_F(GameLayer, BackOnTheTitleAsksTheHostToExit) {
    start();
    pressBack();
    EXPECT_EQ(advertIds(), (std::vector<int>{ADVERT_EVENT_LAUNCH, ADVERT_EVENT_EXIT}));
    EXPECT_TRUE(GameControl::isInLogo());
    // The desktop host ends the run on the exit advert.
    EXPECT_TRUE(run->backend().shouldQuit());
}

TEST_F(GameLayer, TheCloseButtonAsksTheHostToExit) {
    start();
    // The handler is called directly, with no sender, and must end the run just as the back key
    // does on the title.
    GameControl::getCurLayer()->menuCloseCallback(nullptr);
    EXPECT_EQ(advertIds(), (std::vector<int>{ADVERT_EVENT_LAUNCH, ADVERT_EVENT_EXIT}));
    EXPECT_TRUE(run->backend().shouldQuit());
}

// Only a zen game's clock runs on the zen timer; any other mode keeps its time and logs.
struct ZenTimerCase {
    const char* name;
    GameMode mode;
    // How far one call of the timer lowers _modeTimeLeft, and below it how many log faults that
    // call leaves.
    int32_t secondsTaken;
    int warnings;
};

// Googletest finds this by argument lookup and prints the case by its name instead of its raw
// bytes.
void PrintTo(const ZenTimerCase& c, std::ostream* os) {
    *os << c.name;
}

class ZenTimer : public ShellFixture, public ::testing::WithParamInterface<ZenTimerCase> {};

TEST_P(ZenTimer, CountsDownOnlyAZenGame) {
    const ZenTimerCase& c = GetParam();
    start();
    harness::pressModeButton(c.mode);
    GameControl* layer = GameControl::getCurLayer();
    ASSERT_TRUE(GameControl::isGameRunning());
    const int32_t left = layer->_modeTimeLeft;
    // With more than one second left, the call below cannot bring the clock to its end and set off
    // whatever follows that.
    ASSERT_GT(left, 1);
    // Emptied so that the count below holds only what the timer call itself logs.
    eng::LogBook::getInstance().clear();
    // Called by hand with no frame in between, so nothing else can move the clock between the two
    // readings.
    layer->zenTimerProc(1.0f);
    EXPECT_EQ(layer->_modeTimeLeft, left - c.secondsTaken);
    EXPECT_EQ(faultsMentioning("exec modeTimerProc fail"), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Modes, ZenTimer,
                         ::testing::Values(ZenTimerCase{"zen", GAME_MODE_ZEN, 1, 0},
                                           ZenTimerCase{"arcade", GAME_MODE_ARCADE, 0, 1}),
                         PrintedCaseName());

TEST_F(GameLayer, OnlyTheBackKeyCounts) {
    start();
    eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
    d.dispatchKey(eng::KeyCode::KEY_OTHER, true);
    d.dispatchKey(eng::KeyCode::KEY_OTHER, false);
    // Back is pressed here but not released, and that alone must not send the exit advert.
    d.dispatchKey(eng::KeyCode::KEY_BACK, true);
    EXPECT_EQ(advertIds(), std::vector<int>{ADVERT_EVENT_LAUNCH});
}

TEST_F(GameLayer, BackInAGamePausesAndBackWhilePausedDoesNothing) {
    start();
    harness::pressModeButton(GAME_MODE_ARCADE);
    ASSERT_TRUE(GameControl::isGameRunning());
    GameControl* layer = GameControl::getCurLayer();
    pressBack();
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_EQ(advertIds(), (std::vector<int>{ADVERT_EVENT_LAUNCH, ADVERT_EVENT_PAUSE}));
    // The layer's timers stand still too, not just the state flag.
    EXPECT_TRUE(eng::Director::getInstance().getScheduler()->isTargetPaused(layer));

    // A second press must neither resume the game nor send another advert; the frames give a late
    // effect time to show.
    pressBack();
    run->runFrames(3);
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_EQ(advertIds().size(), 2u);

    layer->resumeGame();
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_FALSE(eng::Director::getInstance().getScheduler()->isTargetPaused(layer));
    // After a resume the key works again, so the earlier pause leaves nothing behind that blocks
    // it.
    pressBack();
    EXPECT_TRUE(GameControl::isGamePause());
    EXPECT_EQ(advertIds().back(), ADVERT_EVENT_PAUSE);
}

TEST_F(GameLayer, BackOnTheResultScreenReturnsToANewTitleLayer) {
    start();
    harness::pressModeButton(GAME_MODE_ZEN);
    // Kept only to compare addresses later; the layer may be gone by then, so it must not be read
    // through.
    GameControl* first = GameControl::getCurLayer();
    GameControl::setGameStateStop();
    pressBack();
    EXPECT_TRUE(GameControl::isInLogo());
    // The state is the title's right after the press, but the new layer is looked up only once
    // frames have let the scene change happen.
    run->runFrames(2);
    GameControl* second = GameControl::getCurLayer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getParent(), eng::Director::getInstance().getRunningScene());
    EXPECT_TRUE(GameControl::isInLogo());
    // The ended game's result is kept (its over advert); a new title layer neither re-sends the
    // launch advert nor starts a game.
    EXPECT_EQ(advertIds(), (std::vector<int>{ADVERT_EVENT_LAUNCH, ADVERT_EVENT_GAME_OVER}));
    EXPECT_EQ(GameControl::_curMode, GAME_MODE_ZEN);
}

TEST_F(GameLayer, ReplayStartsTheSameModeAtOnce) {
    start();
    harness::pressModeButton(GAME_MODE_ARCADE);
    GameControl::setGameStateStop();
    eng::Director::getInstance().replaceScene(GameControl::createScene());
    // Checked before any frame runs: building the layer from the stopped state is what starts the
    // replay.
    EXPECT_TRUE(GameControl::isGameRunning());
    run->runFrames(1);
    EXPECT_EQ(GameControl::_curMode, GAME_MODE_ARCADE);
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(advertIds(), std::vector<int>{ADVERT_EVENT_LAUNCH});
}

TEST_F(GameLayer, ModeButtonIsIgnoredOutsideTheTitle) {
    start();
    harness::pressModeButton(GAME_MODE_ZEN);
    GameControl::setGameStateStop();
    // The stopped state must block the button, so both the mode and the state stay as the zen game
    // left them.
    harness::pressModeButton(GAME_MODE_ARCADE);
    EXPECT_EQ(GameControl::_curMode, GAME_MODE_ZEN);
    EXPECT_TRUE(GameControl::isGameStoped());
}

TEST_F(GameLayer, LayerGoneLeavesNoDanglingCurrentLayer) {
    start();
    // Destroying the run takes the layer with it, and the static pointer must be cleared along the
    // way.
    run.reset();
    EXPECT_EQ(GameControl::getCurLayer(), nullptr);
}


TEST_F(GameLayer, AnEndedGameShowsTheResultAfterTheDelayThenBackLeavesIt) {
    harness::RunOptions options = baseOptions();
    // Makes the classic game a plain one; on a first run it would be the tutorial.
    options.settings = {{"IsFirstRun", eng::Value(false)}};
    start(options);
    harness::pressModeButton(GAME_MODE_CLASSIC);
    GameControl* layer = GameControl::getCurLayer();
    run->runFrames(5);
    ASSERT_NE(layer->_gameMode, nullptr);
    // The colour check further down needs a background, so the layer is given one if it has none.
    if (!layer->_background) {
        layer->_background = eng::Sprite::create();
        layer->addChild(layer->_background);
    }

    layer->stopGame(GAME_END_LIVES);
    EXPECT_TRUE(GameControl::isGameStoped());
    // The state changes at once, but the mode object lives on until the delay is over.
    EXPECT_NE(layer->_gameMode, nullptr);
    // The delay is in seconds and a second is 60 frames: a delay of 0.5 gives 30 frames, plus two
    // to spare.
    run->runFrames(static_cast<unsigned>(fStopGameDelay * 60) + 2);
    EXPECT_TRUE(GameControl::isGameStoped());
    EXPECT_EQ(layer->_gameMode, nullptr);
    EXPECT_EQ(layer->_fruitArray->count(), 0u);
    EXPECT_EQ(layer->_bombArray->count(), 0u);
    EXPECT_EQ(advertIds(), (std::vector<int>{ADVERT_EVENT_LAUNCH, ADVERT_EVENT_GAME_OVER}));
    // The finished game stays grey behind the result screen.
    EXPECT_EQ(layer->_background->getColor(), eng::Color3B(169, 169, 169));

    // The result screen stays until the player leaves it.
    run->runFrames(30);
    EXPECT_TRUE(GameControl::isGameStoped());
    EXPECT_EQ(GameControl::getCurLayer(), layer);
    pressBack();
    run->runFrames(1);
    EXPECT_TRUE(GameControl::isInLogo());
    EXPECT_NE(GameControl::getCurLayer(), layer);
}


struct PlayCase {
    bool firstRun;
    GameMode mode;
    bool tutorial;
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << (c.firstRun ? "first run" : "later run") << " " << harness::gameModeName(c.mode);
}

class PlayButton : public ShellFixture, public ::testing::WithParamInterface<PlayCase> {};

// Only a first-run classic game is the tutorial, from the title and on a replay alike.
TEST_P(PlayButton, StartsTheTutorialOnlyForAFirstRunClassicGame) {
    const PlayCase& c = GetParam();
    harness::RunOptions options = baseOptions();
    options.settings = {{"IsFirstRun", eng::Value(c.firstRun)}};
    start(options);
    harness::pressModeButton(c.mode);
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(GameControl::_curMode, c.mode);
    EXPECT_EQ(GameCourse::getRunningStep() != 0, c.tutorial);

    // The state is set directly and the course released, so a step seen after the replay must come
    // from the new layer and not from the first game.
    GameControl::setGameStateStop();
    GameCourse::releaseInstance();
    eng::Director::getInstance().replaceScene(GameControl::createScene());
    run->runFrames(1);
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(GameControl::_curMode, c.mode);
    EXPECT_EQ(GameCourse::getRunningStep() != 0, c.tutorial);
}

// The first case meets both conditions; the second drops the first run, and the last two drop the
// classic mode.
INSTANTIATE_TEST_SUITE_P(Modes, PlayButton,
                         ::testing::Values(PlayCase{true, GAME_MODE_CLASSIC, true},
                                           PlayCase{false, GAME_MODE_CLASSIC, false},
                                           PlayCase{true, GAME_MODE_ARCADE, false},
                                           PlayCase{true, GAME_MODE_ZEN, false}),
                         PrintedCaseName());

}  // namespace
