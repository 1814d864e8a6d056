/*
 * Runs the score board against a real layer, checking what it shows and passes on, not just the
 * points. Score changes end up as text in the layer's labels. updateMaxScore() submits to the host
 * interface and, on a new best, also writes the archive and adds a picture to the layer. SetUp()
 * renews the archive and clears the host records, which singletons would otherwise carry from test
 * to test.
 */
#include "app/JavaInterface.h"
#include "support/DataTestSupport.h"
#include "data/GameArchive.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/scene/Label.h"
#include "ui/ScoreBoard.h"

namespace {

class ProbeLayer : public GameControl {};

// A layer with just the two labels the score board writes to.
class ScoreBoardLayerTest : public testing::Test {
protected:
    void SetUp() override {
        freshWritableDir();
        GameArchive::getInstance()->readData();
        JavaInterface::getInstance()->clearRecords();
        eng::FileUtils::getInstance().addSearchPath(MELONADE_RESOURCE_DIR, true);
        layer = new ProbeLayer();
        layer->_scoreLable = eng::Label::createWithBMFont("fonts/160.fnt", "");
        layer->addChild(layer->_scoreLable, 3);
        layer->_maxScoreLable = eng::Label::createWithBMFont("fonts/70.fnt", "");
        layer->addChild(layer->_maxScoreLable, 1);
        // The best that the second test first equals with 10 and then beats with 15.
        GameControl::_max_arcade_score = 10;
    }
    void TearDown() override { layer->release(); }
    std::string scoreText() const { return layer->_scoreLable->getString(); }
    size_t childCount() const { return layer->getChildren().size(); }
    ProbeLayer* layer = nullptr;
};

TEST_F(ScoreBoardLayerTest, TheLabelShowsTheArcadeScoreClampedAtZero) {
    layer->_arcadeScore = 2;
    ScoreBoard::getInstance()->deductArcadeScore(layer, FRUIT_BOMB);
    EXPECT_EQ(layer->_arcadeScore, 0);
    EXPECT_EQ(scoreText(), "0");
    layer->setSpuerEventOn(SUPER_EVENT_DOUBLE);
    ScoreBoard::getInstance()->addArcadeScore(layer, WARRIOR_CUT_MONSTER, 3, false);
    // Starts from the clamped 0: three fruit give 5, the monster cut makes it 10 and the double
    // event 20.
    EXPECT_EQ(scoreText(), "20");
    ScoreBoard::getInstance()->addZenScore(layer, WARRIOR_CUT_MONSTER, 3, false);
    EXPECT_EQ(scoreText(), "10") << "zen mode has no double event";
}

TEST_F(ScoreBoardLayerTest, AGameEqualToTheBestChangesNothingButIsSubmitted) {
    layer->_arcadeScore = 10;
    // Taken once before both updates: the equal score adds no child, the better one adds exactly
    // one.
    const size_t children = childCount();
    ScoreBoard::getInstance()->updateMaxScore(layer, GAME_MODE_ARCADE);
    EXPECT_EQ(childCount(), children) << "no new-best picture";
    EXPECT_TRUE(GameArchive::getInstance()->getValueByKey("MaxArcScore").isNull());
    // The label was created empty, so its text is written even when the best stays the same.
    EXPECT_EQ(layer->_maxScoreLable->getString(), "BEST : 10");
    // Stops the test here if nothing was sent, as the next line reads element 0.
    ASSERT_EQ(JavaInterface::getInstance()->records().size(), 1u);
    EXPECT_EQ(JavaInterface::getInstance()->records()[0].value, 10);

    layer->_arcadeScore = 15;
    ScoreBoard::getInstance()->updateMaxScore(layer, GAME_MODE_ARCADE);
    EXPECT_EQ(childCount(), children + 1) << "the new-best picture";
    EXPECT_EQ(GameArchive::getInstance()->getValueByKey("MaxArcScore").asInt(), 15);
    EXPECT_EQ(layer->_maxScoreLable->getString(), "BEST : 15");
}

}  // namespace
