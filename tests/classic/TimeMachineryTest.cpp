/*
 * Drives the countdown of the timed modes by calling `modeTimerProc` directly, so no real time
 * passes and each call counts as one second. The tests set the seconds left on the layer, tick,
 * and read back the counters, the label texts, the running actions and the sounds. The last one
 * follows the end of the round, where the clock stops the throwing and `checkGameStoped` ends the
 * game later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/ClassicFixture.h"
#include "data/GameParams.h"
#include "eng/ui/TextBMFont.h"

namespace {

// The clock the timed modes inherit, driven one tick at a time.
class TimeMachineryTest : public ClassicTest {
protected:
    // The base comes first, since the labels are added to the game layer it prepares. The clock
    // writes its texts to these two labels.
    void SetUp() override {
        ClassicTest::SetUp();
        timeLabel = eng::ui::TextBMFont::create();
        readyLabel = eng::ui::TextBMFont::create();
        layer->addChild(timeLabel);
        layer->addChild(readyLabel);
        layer->_modeTimeLable = timeLabel;
        layer->_modeReadyLable = readyLabel;
    }

    void tick() { mode->modeTimerProc(1.0f); }

    eng::ui::TextBMFont* timeLabel = nullptr;
    eng::ui::TextBMFont* readyLabel = nullptr;
};

}  // namespace

TEST_F(TimeMachineryTest, TheReadyCountShowsTheLengthThenGoThenTheClockStarts) {
    ParamOverride<uint32_t> length(uModeTimePerRound, 90);
    layer->_modeReadyTimeLeft = 3;
    layer->_modeTimeLeft = 90;
    // Three ticks use up the ready count of 3 while the clock stays at 90; only the fourth tick
    // takes a second, giving 89, shown as 1:29.
    const std::vector<std::string> readyTexts = {"90 S", "Ready go!", "Ready go!"};
    for (const std::string& text : readyTexts) {
        tick();
        EXPECT_EQ(readyLabel->getString(), text);
        EXPECT_EQ(layer->_modeTimeLeft, 90);
    }
    EXPECT_EQ(layer->_modeReadyTimeLeft, 0);
    tick();
    EXPECT_EQ(layer->_modeTimeLeft, 89);
    EXPECT_EQ(timeLabel->getString(), "1:29");
}

TEST_F(TimeMachineryTest, TheClockStandsStillWhileFrozen) {
    layer->_modeTimeLeft = 30;
    layer->setSpuerEventOn(SUPER_EVENT_FROZEN);
    tick();
    EXPECT_EQ(layer->_modeTimeLeft, 30);
    layer->setSpuerEventOff(SUPER_EVENT_FROZEN);
    tick();
    EXPECT_EQ(layer->_modeTimeLeft, 29);
    EXPECT_EQ(timeLabel->getString(), "0:29");
}

TEST_F(TimeMachineryTest, TheLastSecondsFlashAndWarn) {
    struct Case {
        int32_t before;
        bool flashes;
        bool warns;
    };
    // The value after the tick decides: 12 becomes 11 and does nothing, 11 becomes 10 and flashes,
    // 6 becomes 5 and also sounds the warning.
    for (const Case& c : {Case{12, false, false}, Case{11, true, false}, Case{6, true, true}}) {
        SCOPED_TRACE(c.before);
        // A flash still running from the case before would count as one of this case.
        timeLabel->stopAllActions();
        heard.clear();
        layer->_modeTimeLeft = c.before;
        tick();
        EXPECT_EQ(timeLabel->getNumberOfRunningActions() > 0, c.flashes);
        EXPECT_EQ(timesHeard("sound/fruitevent/gameover_10_sec.mp3"), c.warns ? 1 : 0);
    }
}

TEST_F(TimeMachineryTest, TimeUpStopsThrowingAndTheGameEndsOnceTheAirIsClear) {
    layer->_modeTimeLeft = 0;
    // Both timers are scheduled by hand, so that the tick at zero has something to stop.
    layer->schedule(eng::selector(&GameControl::modeTimerProc), 1.0f);
    layer->schedule(eng::selector(&GameControl::sendABatchFruits), 1.0f);
    tick();
    EXPECT_FALSE(layer->isScheduled(eng::selector(&GameControl::modeTimerProc)));
    EXPECT_FALSE(layer->isScheduled(eng::selector(&GameControl::sendABatchFruits))) << "no more throws";

    // A fruit still in the air holds the end back; once it is off the list, the same check ends
    // the game with time as the reason.
    FunnySprite* fruit = place(FRUIT_APPLE, WARRIOR_WUSHI, 100);
    EXPECT_FALSE(mode->checkGameStoped());
    EXPECT_TRUE(GameControl::isGameRunning());
    layer->_fruitArray->removeObject(fruit);
    EXPECT_TRUE(mode->checkGameStoped());
    EXPECT_TRUE(GameControl::isGameStoped());
    EXPECT_EQ(GameControl::_endReason, GAME_END_TIME);
}
