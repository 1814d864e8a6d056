#include "ShellFixture.h"

#include <json/json.h>

#include <fstream>
#include <ostream>

#include "data/GameParams.h"
#include "eng/scene/Label.h"
#include "eng/ui/Button.h"
#include "harness/HeadlessRun.h"
#include "support/CaseNames.h"
#include "ui/MenuButtons.h"

namespace {

struct ReasonCase {
    GameMode mode;
    GameEndReason reason;
    const char* text;
    const char* reportName;
    eng::Size frame;
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.reportName << " " << static_cast<int>(c.frame.width) << "x" << static_cast<int>(c.frame.height);
}

class ResultReason : public ShellFixture, public ::testing::WithParamInterface<ReasonCase> {
protected:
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
    layer->stopGame(c.reason);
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
    EXPECT_LE(box.getMaxY(), worldRectOf(layer->getMaxScoreLable()).getMinY());
    for (const MenuButton& entry : menuButtonsOf(layer)) {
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
}

const eng::Size kPhone(480, 800);
const eng::Size kTallPhone(1080, 2340);

INSTANTIATE_TEST_SUITE_P(
    EveryEnd, ResultReason,
    ::testing::Values(ReasonCase{GAME_MODE_CLASSIC, GAME_END_BOMB, "A bomb!", "bomb", kPhone},
                      ReasonCase{GAME_MODE_CLASSIC, GAME_END_LIVES, "Out of lives", "lives", kPhone},
                      ReasonCase{GAME_MODE_ARCADE, GAME_END_TIME, "Time up", "time", kPhone},
                      ReasonCase{GAME_MODE_CLASSIC, GAME_END_LIVES, "Out of lives", "lives", kTallPhone},
                      ReasonCase{GAME_MODE_ZEN, GAME_END_TIME, "Time up", "time", kTallPhone}),
    PrintedCaseName());

// Before any game has ended there is no reason to tell.
TEST_F(ResultReason, NoGameEndedNoReason) {
    harness::RunOptions options = baseOptions();
    options.reportPath = (saveDir / "report.json").string();
    ASSERT_NO_FATAL_FAILURE(runThrough(options));
    Json::Value report;
    std::ifstream in(options.reportPath);
    Json::CharReaderBuilder builder;
    std::string error;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &report, &error)) << error;
    EXPECT_FALSE(report.isMember("endReason"));
}

}  // namespace
