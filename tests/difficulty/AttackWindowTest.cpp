/*
 * Checks how cuts are gathered into attack windows, one for each warrior, and scored together when
 * the window closes. generalAttakInfo starts an attack and opens a window, adjustAttakInfo adds
 * cuts to it, and the window is settled by its timeout, by the next attack or by balanceAttakInfo.
 * Time passes only through step(), at 60 frames a second, so the frame counts decide on which side
 * of the 0.1 s limit a check falls.
 */
#include <gtest/gtest.h>

#include <string>

#include "eng/scene/Label.h"
#include "eng/schedule/Selector.h"
#include "support/WarriorLayerFixture.h"
#include "ui/ScoreBoard.h"

namespace {

const char* const kCombo = "sound/fruitevent/cut_combo.mp3";

// A layer of the given mode; attack windows time out on the director's frames.
class AttackWindow : public WarriorLayerTest {
protected:
    void open(GameMode mode) {
        startLayer(480, 800, mode);
        layer->_arcadeScore = layer->_zenScore = layer->_classicScore = 0;
    }
    const AttackInfo& info(WarriorIndex w) const { return *layer->_attackInfo[w]; }
    // Looks at the layer's direct children only and compares the whole text, so "4 FruitCut
    // Combo!" does not match a label with another count.
    int labelsReading(const std::string& text) const {
        int found = 0;
        for (const eng::Node* child : layer->getChildren()) {
            const auto* label = dynamic_cast<const eng::Label*>(child);
            if (label && label->getString() == text) ++found;
        }
        return found;
    }
    // Each warrior has a timeout selector of its own, so one window can run out while the other
    // stays open.
    bool timing(WarriorIndex w) const {
        return layer->isScheduled(w == WARRIOR_WUSHI ? eng::selector(&GameControl::attakInfoWushiTimeOut)
                                                     : eng::selector(&GameControl::attakInfoNiuzaiTimeOut));
    }
};

TEST_F(AttackWindow, FourCutsInOneWindowScoreOnceAsACombo) {
    open(GAME_MODE_ARCADE);
    layer->generalAttakInfo(WARRIOR_WUSHI);
    EXPECT_TRUE(info(WARRIOR_WUSHI)._isOpen);
    EXPECT_TRUE(timing(WARRIOR_WUSHI));
    // Four cuts with a frame after each take 4/60 s, about 0.067 s, so the window is still open
    // after the loop.
    for (int i = 0; i < 4; ++i) {
        layer->adjustAttakInfo(WARRIOR_WUSHI, 1);
        step();
    }
    EXPECT_EQ(layer->_arcadeScore, 0) << "nothing is scored while the window is open";

    step(4);  // past 0.1 s
    EXPECT_FALSE(info(WARRIOR_WUSHI)._isOpen);
    EXPECT_FALSE(timing(WARRIOR_WUSHI));
    // The points are those of one call with a count of 4, not of four single cuts added up.
    EXPECT_EQ(layer->_arcadeScore, ScoreBoard::arcadePoints(WARRIOR_CUT_CALM, 4, false, false));
    EXPECT_EQ(timesHeard(kCombo), 1);
    EXPECT_EQ(labelsReading("4 FruitCut Combo!"), 1);
}

TEST_F(AttackWindow, ASecondAttackSettlesTheFirstWindowAtOnce) {
    open(GAME_MODE_ZEN);
    layer->generalAttakInfo(WARRIOR_NIUZAI);
    layer->adjustAttakInfo(WARRIOR_NIUZAI, 1);
    step(3);  // 0.05 s
    layer->generalAttakInfo(WARRIOR_NIUZAI);
    // Read before another frame runs, so the score can only come from the second attack settling
    // the first window.
    const int32_t settled = layer->_zenScore;
    EXPECT_GT(settled, 0);
    EXPECT_EQ(timesHeard(kCombo), 0) << "one fruit is no combo";
    EXPECT_EQ(labelsReading("1 FruitCut Combo!"), 0);
    EXPECT_TRUE(info(WARRIOR_NIUZAI)._isOpen);
    // The cuts start again from 0 with the new window, while the attack count goes on from 1 to 2.
    EXPECT_EQ(info(WARRIOR_NIUZAI)._cutCount, 0);
    EXPECT_EQ(info(WARRIOR_NIUZAI)._attackCount, 2u);

    // The new window has its full time again.
    step(4);
    // Seven frames, about 0.117 s, have passed since the first attack but only four since the
    // second. A timeout left over from the first window would have closed this one already.
    EXPECT_TRUE(info(WARRIOR_NIUZAI)._isOpen);
    step(4);
    EXPECT_FALSE(info(WARRIOR_NIUZAI)._isOpen);
    EXPECT_EQ(layer->_zenScore, settled) << "an empty window scores nothing";

    // A window that timed out can be opened and time out again.
    layer->generalAttakInfo(WARRIOR_NIUZAI);
    EXPECT_TRUE(timing(WARRIOR_NIUZAI));
    step(8);
    EXPECT_FALSE(info(WARRIOR_NIUZAI)._isOpen);
    EXPECT_FALSE(timing(WARRIOR_NIUZAI));
}

// A held side cuts long after its attack's window closed, and a finger slid into a half opens
// none: those cuts open a window of their own and score when it closes.
TEST_F(AttackWindow, CutsOutsideAWindowOpenOneThatScoresThem) {
    open(GAME_MODE_ARCADE);
    // No generalAttakInfo comes first, so this call has to open the window and keep its own two
    // cuts.
    layer->adjustAttakInfo(WARRIOR_WUSHI, 2);
    EXPECT_TRUE(info(WARRIOR_WUSHI)._isOpen);
    EXPECT_EQ(info(WARRIOR_WUSHI)._cutCount, 2);
    EXPECT_EQ(info(WARRIOR_WUSHI)._attackCount, 0u) << "no attack was started";
    EXPECT_FALSE(info(WARRIOR_NIUZAI)._isOpen) << "windows are per warrior";
    step(2);
    layer->adjustAttakInfo(WARRIOR_WUSHI, 1);
    step(6);
    EXPECT_FALSE(info(WARRIOR_WUSHI)._isOpen);
    // The cuts before and after the pause share one window, 2 + 1 = 3, and three are enough for
    // the combo sound.
    EXPECT_EQ(layer->_arcadeScore, ScoreBoard::arcadePoints(WARRIOR_CUT_CALM, 3, false, false));
    EXPECT_EQ(timesHeard(kCombo), 1);
}

TEST_F(AttackWindow, TheClassicModeNeverScoresAWindow) {
    open(GAME_MODE_CLASSIC);
    layer->generalAttakInfo(WARRIOR_WUSHI);
    layer->adjustAttakInfo(WARRIOR_WUSHI, 3);
    // Settles the window directly, without waiting for the timeout.
    layer->balanceAttakInfo(WARRIOR_WUSHI);
    EXPECT_EQ(layer->_classicScore, 0);
    EXPECT_EQ(timesHeard(kCombo), 0);
    EXPECT_FALSE(info(WARRIOR_WUSHI)._isOpen);
}

TEST_F(AttackWindow, TheAttackCountWrapsAfter99999) {
    open(GAME_MODE_ARCADE);
    // Set by hand just below the limit: the next attack gives 99999 and the one after it 0, not
    // 100000.
    layer->_attackInfo[WARRIOR_WUSHI]->_attackCount = 99998;
    layer->generalAttakInfo(WARRIOR_WUSHI);
    EXPECT_EQ(info(WARRIOR_WUSHI)._attackCount, 99999u);
    layer->generalAttakInfo(WARRIOR_WUSHI);
    EXPECT_EQ(info(WARRIOR_WUSHI)._attackCount, 0u);
}

}  // namespace
