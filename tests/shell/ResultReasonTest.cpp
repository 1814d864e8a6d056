/*
 * Plays a game in a given mode, ends it for a given reason, and checks that the screen, the report
 * file and the save file agree about it. Each parameter row sets the mode, reason, frame and
 * points; the points are scored through ScoreBoard before the game is stopped. The label is
 * inspected once the stop delay has passed, and the report is read only after the run has
 * finished. A separate test covers a run in which no game ends.
 */
#include "ShellFixture.h"

#include <json/json.h>

#include <fstream>
#include <ostream>
#include <string>

#include "common/GameStrings.h"
#include "data/GameParams.h"
#include "data/SaveFile.h"
#include "eng/scene/Label.h"
#include "eng/ui/Button.h"
#include "harness/HeadlessRun.h"
#include "support/CaseNames.h"
#include "ui/MenuButtons.h"
#include "ui/ScoreBoard.h"

namespace {

// The text must match the label exactly, while reportName is both the expected endReason and the
// start of the printed case name.
struct ReasonCase {
    GameMode mode;
    GameEndReason reason;
    const char* text;
    const char* reportName;
    eng::Size frame;
    // Points scored before the end, one cut at a time.
    int32_t points;
};

// The report's key of each mode, by GameMode.
const char* const kModeKeys[] = {"classic", "arcade", "zen"};

// Must be worth exactly one point a call, because the test uses c.points both as the number of
// cuts and as the expected score. Classic leaves the switch and reaches the shared call at the
// end.
void scoreOneCut(GameControl* layer, GameMode mode) {
    ScoreBoard* scores = ScoreBoard::getInstance();
    switch (mode) {
        case GAME_MODE_ARCADE:
            return scores->addArcadeScore(layer, WARRIOR_CUT_CALM, 1, false);
        case GAME_MODE_ZEN:
            return scores->addZenScore(layer, WARRIOR_CUT_CALM, 1, false);
        case GAME_MODE_CLASSIC:
            break;
    }
    scores->addScore(layer, WARRIOR_CUT_CALM);
}

// The best score the save file holds for a mode; 0 when it holds none.
int32_t savedBest(GameMode mode) {
    // Indexed by the mode's value, so the order must follow GameMode, as in kModeKeys.
    const char* keys[] = {kKeyMaxScore, kKeyMaxArcScore, kKeyMaxZenScore};
    const SaveDecodeResult save = decodeSaveFile(saveFilePath());
    eng::ValueMap values;
    // An unreadable save counts as 0, the same as a save without the key.
    if (!save.ok || !saveValuesFromText(save.text, values)) return 0;
    const auto found = values.find(keys[mode]);
    return found == values.end() ? 0 : found->second.asInt();
}

// GoogleTest finds this by argument-dependent lookup. The frame size keeps cases with the same
// reason apart: "lives 480x800" and "lives 1080x2340".
void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.reportName << " " << static_cast<int>(c.frame.width) << "x" << static_cast<int>(c.frame.height);
}

// Used with both TEST_P and TEST_F; a TEST_F body must not call GetParam, as it has no parameter.
class ResultReason : public ShellFixture, public ::testing::WithParamInterface<ReasonCase> {
protected:
    // Looks only at the layer's direct children and returns the first exact match, or null.
    static const eng::Label* labelSaying(const std::string& text) {
        for (const eng::Node* child : GameControl::getCurLayer()->getChildren()) {
            const auto* label = dynamic_cast<const eng::Label*>(child);
            if (label && label->getString() == text) return label;
        }
        return nullptr;
    }
};

// The result tells why the game ended, under the best score, clear of the buttons and the screen's
// edges; the report says the same.
TEST_P(ResultReason, TheResultSaysWhyTheGameEnded) {
    const ReasonCase& c = GetParam();
    harness::RunOptions options = baseOptions();
    options.settings = {{"IsFirstRun", eng::Value(false)}};
    options.frameSize = c.frame;
    options.reportPath = (saveDir / "report.json").string();
    start(options);
    ASSERT_EQ(harness::pressModeButton(c.mode), "");
    run->runFrames(30);
    GameControl* layer = GameControl::getCurLayer();
    for (int32_t i = 0; i < c.points; ++i) scoreOneCut(layer, c.mode);
    layer->stopGame(c.reason);
    // Runs one second past the stop delay, at 60 frames a second.
    run->runFrames(static_cast<unsigned>((fStopGameDelay + 1.0f) * 60));
    ASSERT_TRUE(GameControl::isGameStoped());

    const eng::Label* label = labelSaying(c.text);
    ASSERT_NE(label, nullptr) << c.text;
    EXPECT_TRUE(label->isVisible());
    const eng::Rect box = worldRectOf(label);
    const eng::Director& director = eng::Director::getInstance();
    const eng::Rect visible(director.getVisibleOrigin().x, director.getVisibleOrigin().y,
                            director.getVisibleSize().width, director.getVisibleSize().height);
    EXPECT_GE(box.getMinX(), visible.getMinX());
    EXPECT_LE(box.getMaxX(), visible.getMaxX());
    // Y grows upwards, so the label's top edge may at most touch the bottom of the best score.
    EXPECT_LE(box.getMaxY(), worldRectOf(layer->getMaxScoreLable()).getMinY());
    for (const MenuButton& entry : menuButtonsOf(layer)) {
        // A button that is not shown may share the label's place.
        if (!entry.button->isShownInTree()) continue;
        EXPECT_FALSE(box.intersectsRect(worldRectOf(entry.button))) << mainMenuTagName(entry.tag);
    }

    std::string error;
    ASSERT_TRUE(run->finish(error)) << error;
    Json::Value report;
    std::ifstream in(options.reportPath);
    Json::CharReaderBuilder builder;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &report, &error)) << error;
    EXPECT_EQ(report["endReason"].asString(), c.reportName);
    // The score the result shows is the one the report, the best score and the save keep.
    EXPECT_EQ(layer->_scoreLable->getString(), std::to_string(c.points));
    EXPECT_EQ(report["scores"][kModeKeys[c.mode]].asInt(), c.points);
    // Holds only while the run starts from a save without a higher best for this mode.
    EXPECT_EQ(report["best"][kModeKeys[c.mode]].asInt(), c.points);
    EXPECT_EQ(savedBest(c.mode), c.points);
}

// Width over height is 0.6 here and about 0.46 on the tall phone, so the layout is checked on a
// clearly narrower screen too.
const eng::Size kPhone(480, 800);
const eng::Size kTallPhone(1080, 2340);

INSTANTIATE_TEST_SUITE_P(
    EveryEnd, ResultReason,
    ::testing::Values(ReasonCase{GAME_MODE_CLASSIC, GAME_END_BOMB, "A bomb!", "bomb", kPhone, 1},
                      ReasonCase{GAME_MODE_CLASSIC, GAME_END_LIVES, "Out of lives", "lives", kPhone, 0},
                      ReasonCase{GAME_MODE_ARCADE, GAME_END_TIME, "Time up", "time", kPhone, 3},
                      ReasonCase{GAME_MODE_CLASSIC, GAME_END_LIVES, "Out of lives", "lives", kTallPhone, 2},
                      ReasonCase{GAME_MODE_ZEN, GAME_END_TIME, "Time up", "time", kTallPhone, 1}),
    PrintedCaseName());

// Before any game has ended there is no reason to tell.
TEST_F(ResultReason, NoGameEndedNoReason) {
    harness::RunOptions options = baseOptions();
    options.reportPath = (saveDir / "report.json").string();
    // A fatal failure inside a helper returns only from that helper; this macro stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(runThrough(options));
    Json::Value report;
    std::ifstream in(options.reportPath);
    Json::CharReaderBuilder builder;
    std::string error;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &report, &error)) << error;
    EXPECT_FALSE(report.isMember("endReason"));
}

}  // namespace
