/*
 * Checks the special events that super fruits start in arcade mode: how each begins, what it
 * changes and what ends it. Most tests start an event through FunnySpriteManger, then drive the
 * mode by whole frames, by single clock seconds or by direct send steps, depending on what the
 * event counts. The event flags and counters live on the layer, while the tallies record throws
 * and starts for the checks. The jet event runs on real frames, the frozen one on batches and an
 * empty air, and the double one on clock seconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "eng/action/Actions.h"
#include "data/GameParams.h"
#include "support/EventsFixture.h"
#include "eng/schedule/Scheduler.h"

namespace {

class SuperFruitEventsTest : public ModeLayerTest {
protected:
    void SetUp() override { startMode(GAME_MODE_ARCADE); }

    // The times (from now) at which batches were thrown during the next `seconds`.
    std::vector<double> batchTimes(double seconds) {
        std::vector<double> times;
        const double start = now();
        // A batch is recognised by a change in the running total of thrown objects. Several
        // objects thrown in one frame therefore give one time, not one each.
        uint32_t thrown = FruitTally::current().thrown;
        while (now() - start < seconds) {
            step();
            if (FruitTally::current().thrown != thrown) {
                times.push_back(now() - start);
                thrown = FruitTally::current().thrown;
            }
        }
        return times;
    }

    // Passes one clock second to the mode without stepping the director, so no frames run and no
    // scheduled batches are thrown in between.
    void tick() { mode->modeTimerProc(1.0f); }
};

constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST_F(SuperFruitEventsTest, JetBatchesComeEverySecondAfterTwoThenTheModeIntervalReturns) {
    // The interval is fixed here because the expected times depend on it: 10 s plus 1.5 s gives
    // the batch at 11.5 s.
    ParamOverride<float> interval(fSendIntervalOnce, 1.5f);
    // A non-zero value is set first, so that the check for 0 below proves the event resets it.
    layer->setLastRunTime(4.0f, WARRIOR_WUSHI);
    FunnySpriteManger::superFruitProcDispatch(layer, FRUIT_SUPER_DRAGON);
    EXPECT_TRUE(layer->isInSpuerEvent(SUPER_EVENT_JET));
    EXPECT_FLOAT_EQ(layer->getLastRunTime(WARRIOR_WUSHI), 0.0f);
    EXPECT_EQ(timesHeard("sound/fruitevent/jet_event.mp3"), 1);
    EXPECT_NE(layer->getChildByTag(SpeciallyEffect::kTagJetShade), nullptr);

    // The window closes at 12 s, before the next arcade batch, which would be due at 13 s.
    const std::vector<double> times = batchTimes(12.0);
    // Six jet batches at 2..7 s, then the arcade sender again: 3 s later, then every 1.5 s.
    const std::vector<double> expected = {2, 3, 4, 5, 6, 7, 10, 11.5};
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // A batch can only show on a frame boundary, so each time may be off by a frame and a
        // half, about 0.025 s.
        EXPECT_NEAR(times[i], expected[i], 1.5 * kFrame) << "batch " << i;
    }
    EXPECT_FALSE(layer->isInSpuerEvent(SUPER_EVENT_JET));
    EXPECT_EQ(layer->getChildByTag(SpeciallyEffect::kTagJetShade), nullptr);
    EXPECT_EQ(SuperEventTally::current().started[SUPER_EVENT_JET], 1u);
}

TEST_F(SuperFruitEventsTest, JetEndAfterTheGameStoppedLeavesTheSenderAlone) {
    FunnySpriteManger::jetFruitFruitProc(layer);
    // The game is stopped and the sender unscheduled before the event ends. Ending a jet event
    // normally brings the sender back, which must not happen once the game is over.
    GameControl::setGameStateStop();
    layer->unschedule(eng::selector(&GameControl::sendABatchFruits));
    FunnySpriteManger::overJetFruitEvent(layer);
    EXPECT_FALSE(layer->isInSpuerEvent(SUPER_EVENT_JET));
    EXPECT_FALSE(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits)));
}

TEST_F(SuperFruitEventsTest, FrozenOutlastsItsBatchesUntilTheAirIsClear) {
    timeLabel->setPosition(0, 0);
    // Without the freeze this action would have moved the label about 30 points by the check half
    // a second later.
    timeLabel->runAction(eng::MoveBy::create(1.0f, eng::Vec2(60, 0)));
    FunnySpriteManger::superFruitProcDispatch(layer, FRUIT_SUPER_BANANA);
    ASSERT_TRUE(layer->isInSpuerEvent(SUPER_EVENT_FROZEN));
    EXPECT_FLOAT_EQ(layer->_fruitScheduler->getTimeScale(), 0.3f);
    step(30);
    EXPECT_FLOAT_EQ(timeLabel->getPositionX(), 0) << "the time label stands still";
    EXPECT_NE(layer->getChildByTag(SpeciallyEffect::kTagFrozenOverlay), nullptr);

    // Three batches fly in slow motion, counting the event down.
    for (int32_t left : {2, 1, 0}) {
        // The counter starts at three and each send step that throws takes one off, so it reads 2,
        // 1 and 0.
        const uint32_t before = FruitTally::current().thrown;
        mode->sendABatchFruits(0);
        EXPECT_GT(FruitTally::current().thrown, before);
        EXPECT_EQ(layer->_superEventCounter[SUPER_EVENT_FROZEN], left);
    }
    // A counter of zero is not enough to end the event: the thrown fruit must be gone as well.
    EXPECT_TRUE(layer->isInSpuerEvent(SUPER_EVENT_FROZEN)) << "fruit is still in the air";

    // While anything is in the air, a send step throws nothing.
    for (int i = 0; i < 3; ++i) {
        const uint32_t before = FruitTally::current().thrown;
        mode->sendABatchFruits(0);
        EXPECT_EQ(FruitTally::current().thrown, before);
        EXPECT_TRUE(layer->isInSpuerEvent(SUPER_EVENT_FROZEN));
    }

    // Removes the objects directly, which meets the second condition without waiting for them to
    // fall.
    emptyTheAir();
    const uint32_t before = FruitTally::current().thrown;
    // One call has to do both: notice that the air is clear and end the event, then throw the next
    // normal batch.
    mode->sendABatchFruits(0);
    EXPECT_FALSE(layer->isInSpuerEvent(SUPER_EVENT_FROZEN));
    EXPECT_GT(FruitTally::current().thrown, before) << "throwing resumes once the event is over";
    EXPECT_FLOAT_EQ(layer->_fruitScheduler->getTimeScale(), 1.0f);
    step(30);
    EXPECT_GT(timeLabel->getPositionX(), 0) << "the time label moves again";
}

TEST_F(SuperFruitEventsTest, DoubleEndsOnTheEleventhClockSecond) {
    // With the ready countdown at zero, each tick comes off the playing time.
    layer->_modeReadyTimeLeft = 0;
    layer->_modeTimeLeft = 60;
    FunnySpriteManger::superFruitProcDispatch(layer, FRUIT_SUPER_PEAR);
    EXPECT_EQ(timesHeard("sound/fruitevent/double_event.mp3"), 1);
    ASSERT_NE(layer->getChildByTag(SpeciallyEffect::kTagDoubleBadge), nullptr);
    // The counter allows ten full seconds, so the event must still be on after the tenth tick and
    // ends on the eleventh.
    for (int second = 1; second <= 10; ++second) {
        tick();
        ASSERT_TRUE(layer->isInSpuerEvent(SUPER_EVENT_DOUBLE)) << "second " << second;
    }
    tick();
    EXPECT_FALSE(layer->isInSpuerEvent(SUPER_EVENT_DOUBLE));
    EXPECT_EQ(layer->getChildByTag(SpeciallyEffect::kTagDoubleBadge), nullptr);
    // All eleven ticks also came off the clock: 60 - 11 = 49.
    EXPECT_EQ(layer->_modeTimeLeft, 49);
}

TEST_F(SuperFruitEventsTest, DoubleSecondsDoNotRunWhileTheClockIsFrozen) {
    layer->_modeReadyTimeLeft = 0;
    layer->_modeTimeLeft = 60;
    FunnySpriteManger::doubleFruitProc(layer);
    FunnySpriteManger::frozenFruitProc(layer);
    // Twenty ticks would be more than enough to end the double event if they counted, but the
    // counter must stay at its starting 10.
    for (int i = 0; i < 20; ++i) tick();
    EXPECT_EQ(layer->_superEventCounter[SUPER_EVENT_DOUBLE], 10);
    EXPECT_TRUE(layer->isInSpuerEvent(SUPER_EVENT_DOUBLE));
}

TEST_F(SuperFruitEventsTest, ExtraLifeFruitAddsALifeUpToThree) {
    for (uint32_t lives : {1u, 2u, 3u}) {
        SCOPED_TRACE(lives);
        // Each round starts from full health and then loses lives until the wanted number is left.
        layer->resetHP();
        while (layer->getHP() > lives) layer->descHP();
        FunnySpriteManger::superFruitProcDispatch(layer, FRUIT_SUPER_POMEGRANATE);
        // One life becomes two, two become three, and three stay at three.
        EXPECT_EQ(layer->getHP(), std::min(lives + 1, 3u));
        EXPECT_NE(floatingText("+ 1 health!"), nullptr);
    }
    // The tally rises for each fruit, including the one cut at full health, so it reads 3 although
    // only two lives were gained.
    EXPECT_EQ(SuperEventTally::current().lives, 3u);
}

TEST_F(SuperFruitEventsTest, OtherKindsAndSlotsStartAndEndNothing) {
    for (FunnySpriteType type : {FRUIT_APPLE, FRUIT_BOMB, FRUIT_NONE}) {
        FunnySpriteManger::superFruitProcDispatch(layer, type);
    }
    // A double event is running when slot 3 is ended below, so that ending the wrong event would
    // show up in the checks.
    FunnySpriteManger::doubleFruitProc(layer);
    FunnySpriteManger::superEventOverDispatch(layer, static_cast<SuperEventType>(3));
    EXPECT_FALSE(layer->isInSpuerEvent(SUPER_EVENT_JET));
    EXPECT_FALSE(layer->isInSpuerEvent(SUPER_EVENT_FROZEN));
    EXPECT_TRUE(layer->isInSpuerEvent(SUPER_EVENT_DOUBLE));
    EXPECT_EQ(layer->getHP(), 3u);
    const SuperEventTally& tally = SuperEventTally::current();
    // The counts are added so that one comparison covers both events and the lives.
    EXPECT_EQ(tally.started[SUPER_EVENT_JET] + tally.started[SUPER_EVENT_FROZEN] + tally.lives, 0u);
}

// Events started late used to outlive the clock onto the result screen.
TEST_F(SuperFruitEventsTest, EveryEventEndsWhenTheClockRunsOutAndWhenTheGameStops) {
    // Both ways of ending a round must clear the same things: the clock running out and the game
    // being stopped.
    for (const bool atTimeUp : {true, false}) {
        SCOPED_TRACE(atTimeUp ? "time-up" : "stop");
        FunnySpriteManger::jetFruitFruitProc(layer);
        FunnySpriteManger::frozenFruitProc(layer);
        FunnySpriteManger::doubleFruitProc(layer);
        // An apple is in the air when the round ends. The frozen event would normally wait for it
        // to leave, so this shows that the end of the round does not wait.
        place(FRUIT_APPLE, WARRIOR_WUSHI, 0, 300);
        if (atTimeUp) {
            mode->timeModeLastProc();
        } else {
            layer->stopGame(GAME_END_TIME);
        }
        for (int slot = 0; slot < SUPER_EVENT_SLOTS; ++slot) {
            EXPECT_FALSE(layer->isInSpuerEvent(static_cast<SuperEventType>(slot))) << slot;
            EXPECT_EQ(layer->_superEventCounter[slot], 0) << slot;
        }
        EXPECT_FLOAT_EQ(layer->_fruitScheduler->getTimeScale(), 1.0f);
        if (atTimeUp) {
            // The fountain's end does not bring the sender back after time-up.
            EXPECT_FALSE(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits)));
        }
        // Flags and counters are cleared at once, but some scenery leaves by animation, so 1.5 s
        // of frames pass before the tags are checked.
        step(90);
        for (int tag : {SpeciallyEffect::kTagJetShade, SpeciallyEffect::kTagJetParticles, SpeciallyEffect::kTagDiscoBall,
                        SpeciallyEffect::kTagDoubleBadge, SpeciallyEffect::kTagFrozenOverlay}) {
            EXPECT_EQ(layer->getChildByTag(tag), nullptr) << tag;
        }
        // Clears what is left in the air so that the second round starts without the first round's
        // apple.
        emptyTheAir();
    }
}
