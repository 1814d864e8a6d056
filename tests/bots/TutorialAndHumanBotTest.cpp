// The bots as players: the greedy bot gets through the tutorial, the human bot loses a classic
// game in the end and plays by its traits, and its traits are read from the command line.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/ProcessReset.h"
#include "course/GameCourse.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "eng/base/Containers.h"
#include "eng/scene/Sprite.h"
#include "game/GameControl.h"
#include "harness/RunOptions.h"
#include "harness/Simulation.h"
#include "support/HeadlessRunFixture.h"

namespace {

// Length of one simulated frame in seconds, used to turn frame counts into game time and back.
constexpr double kFrame = 1.0 / 60;

// Shared setup for tests in which a bot plays. Each test gets a reset process and its own save
// directory, and the run is destroyed before the final reset.
class BotPlay : public HeadlessRunFixture {
protected:
    void SetUp() override {
        resetProcessState();
        useFreshSaveDir("bot_runs");
    }
    void TearDown() override {
        run.reset();
        resetProcessState();
    }

    harness::RunOptions classicWith(const std::string& bot, long seed) {
        harness::RunOptions options = headlessOptions(seed);
        options.mode = GAME_MODE_CLASSIC;
        std::string error;
        options.bot = harness::parseBotChoice(bot, error);
        // A bot text that can't be parsed is reported here but doesn't stop the test, since a
        // function that returns a value can't use a fatal assertion.
        EXPECT_TRUE(options.bot) << error;
        return options;
    }
};

TEST_F(BotPlay, GreedyBotGetsThroughTheTutorialToTheFreeGame) {
    for (const long seed : {1L, 2L, 3L, 4L}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Progress saved under the previous seed would make this more than a first run, and the
        // tutorial would not start.
        useFreshSaveDir("bot_runs");
        // Each seed is a first run of a fresh process.
        resetProcessState();
        startRun(classicWith("greedy", seed));
        ASSERT_EQ(GameCourse::getRunningStep(), COURSE_STEP_ATTACK_PROMPT) << "a first run starts the tutorial";
        unsigned frames = 1;
        // Two minutes of game time, about 7200 frames. The limit turns a bot that is stuck into a
        // failure instead of an endless loop.
        const auto limit = static_cast<unsigned>(120 / kFrame);
        while (frames < limit && GameCourse::getRunningStep() != COURSE_STEP_PERIOD_OVER) {
            // runFrames returns the number of frames it ran, and that is what counts towards the
            // limit.
            frames += run->runFrames(1);
        }
        EXPECT_EQ(GameCourse::getRunningStep(), COURSE_STEP_PERIOD_OVER) << "stuck in the tutorial for two minutes";
        EXPECT_TRUE(GameControl::isGameRunning());
        // The tally was reset with the process, so it covers this seed alone.
        EXPECT_EQ(FruitTally::current().bombsHit, 0u) << "the bombs of the lesson were let through";
    }
}

TEST_F(BotPlay, HumanBotLosesAClassicGame) {
    // Without slips over bombs the end can only come from fruit that got past.
    for (const char* bot : {"human", "human:bomb=0", "human:fingers=1"}) {
        for (const long seed : {1L, 2L}) {
            SCOPED_TRACE(std::string(bot) + " seed " + std::to_string(seed));
            harness::RunOptions options = classicWith(bot, seed);
            harness::GameRecord game;
            std::string error;
            // The 600 is the limit in game seconds. A game that reaches it is caught by the
            // finished check below.
            ASSERT_TRUE(harness::simulateGame(options, GAME_MODE_CLASSIC, seed, game, error, 600)) << error;
            EXPECT_TRUE(game.finished) << "still playing after 600 s";
            EXPECT_GT(game.cut, 0u);
            // A classic game ends by a bomb or by the loss of its three lives. For "human:bomb=0"
            // the next check rules out bombs, so there the end must come from at least three
            // missed fruits.
            EXPECT_TRUE(game.bombsHit > 0 || game.missed >= 3);
            if (std::string(bot) == "human:bomb=0") {
                EXPECT_EQ(game.bombsHit, 0u);
            }
        }
    }
}

// The first touch of a game comes only after a fruit has been in view for the reaction time: a
// quick player taps the first fruit as it reaches its cat (a flight lasts under two seconds), one
// slower than any flight loses the game without a touch. A one-fingered player never holds both
// halves.
TEST_F(BotPlay, HumanBotReactsLateAndKeepsToItsFingers) {
    struct Case {
        const char* bot;
        double minDelay;
        std::optional<double> maxDelay;  // none: no touch at all
    };
    // Spread and hesitation are set to 0 so that the delay comes from the reaction time alone. The
    // first case reacts within a flight, while 3 s is longer than any flight.
    for (const Case c : {Case{"human:reaction=0.3,spread=0,hesitate=0,fingers=1", 0.3, 2.0},
                         Case{"human:reaction=3,spread=0,hesitate=0,fingers=1", 3.0, std::nullopt}}) {
        SCOPED_TRACE(c.bot);
        useFreshSaveDir("bot_runs");
        // The previous case ended with a stopped game or in mid-play, and that state is global, so
        // it is put back before the next run starts.
        GameControl::_gameState = GAME_STATE_OUT;
        harness::RunOptions options = classicWith(c.bot, 5);
        // Marks the save as not being a first run, which leads straight into the free game without
        // the tutorial.
        options.settings.push_back({"IsFirstRun", eng::Value(false)});
        startRun(options);
        std::optional<double> firstInView, firstTouch;
        bool bothHeld = false;
        // Allows just under 40 s of play and ends early once the game has stopped.
        for (int frame = 1; frame < 60 * 40 && !GameControl::isGameStoped(); ++frame) {
            run->runFrames(1);
            const GameControl* layer = GameControl::getCurLayer();
            ASSERT_NE(layer, nullptr);
            const double now = frame * kFrame;
            // The part of the layer that the player can see, in the same coordinates as the
            // fruits' bounding boxes.
            const eng::Rect visible(layer->_visibleOrigin.x, layer->_visibleOrigin.y, layer->_visibleSize.width,
                                    layer->_visibleSize.height);
            for (std::size_t i = 0; !firstInView && i < layer->_fruitArray->count(); ++i) {
                const auto* fruit = layer->_fruitArray->at<FunnySprite>(i);
                // isOnScreen alone isn't enough, as a fruit can be in flight while still outside
                // the visible area. The reaction time starts when its picture first overlaps that
                // area.
                if (fruit->isOnScreen() && fruit->getFruit()->getBoundingBox().intersectsRect(visible)) {
                    firstInView = now;
                }
            }
            // The counts are sampled once per frame, so both this time and the one above are exact
            // to a frame at best.
            if (!firstTouch && layer->_leftTouchCount + layer->_rightTouchCount > 0) {
                firstTouch = now;
            }
            // Kept across the whole game, since a single frame with both halves held would break
            // the one-finger rule.
            bothHeld = bothHeld || (layer->_leftTouchCount > 0 && layer->_rightTouchCount > 0);
        }
        ASSERT_TRUE(firstInView);
        if (c.maxDelay) {
            ASSERT_TRUE(firstTouch);
            // One frame of slack covers the sampling: for a reaction of 0.3 s, a measured delay
            // from about 0.283 s passes.
            EXPECT_GE(*firstTouch - *firstInView, c.minDelay - kFrame);
            EXPECT_LE(*firstTouch - *firstInView, *c.maxDelay);
        } else {
            EXPECT_FALSE(firstTouch);
            // The game must really have been lost. Otherwise the lack of a touch could just mean
            // that the 40 s ran out first.
            EXPECT_TRUE(GameControl::isGameStoped());
        }
        EXPECT_FALSE(bothHeld);
    }
}

TEST(BotChoice, HumanTraitsComeFromTheCommandLine) {
    // The traits are given in another order than the one they are printed in below, so the parser
    // must go by their names and not by their positions.
    const auto r = harness::parseRunOptions({"--bot", "human:reaction=0.3,error=0.05,fingers=1,bomb=0"});
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_TRUE(r.options.bot);
    const harness::HumanTraits& t = r.options.bot->human;
    EXPECT_EQ(r.options.bot->kind, harness::BotKind::HUMAN);
    EXPECT_DOUBLE_EQ(t.reaction, 0.3);
    EXPECT_DOUBLE_EQ(t.error, 0.05);
    EXPECT_EQ(t.fingers, 1);
    EXPECT_DOUBLE_EQ(t.bomb, 0);
    // Compared with a default-constructed HumanTraits, so this check follows the default if it
    // changes. The full text below does name the default values and has to be updated with them.
    EXPECT_DOUBLE_EQ(t.spread, harness::HumanTraits().spread) << "a trait not given keeps its default";
    EXPECT_EQ(harness::humanTraitsText(t), "reaction=0.3,spread=0.07,error=0.05,hold=0.18,hesitate=0.06,bomb=0,fingers=1");

    for (const char* plain : {"greedy", "random", "human"}) {
        const auto p = harness::parseRunOptions({"--bot", plain});
        ASSERT_TRUE(p.ok()) << p.error;
        // The name printed for a kind must be the word that selects it on the command line.
        EXPECT_STREQ(harness::botKindName(p.options.bot->kind), plain);
    }
}

TEST(BotChoice, BadTraitsGiveOneLineNamingThem) {
    // Each case pairs a flag value with the text its error must contain: the bad kind, the trait
    // or the offending value. An empty setting, as after "human:" or a trailing comma, is an error
    // and isn't skipped.
    const struct {
        const char* flagValue;
        const char* named;
    } cases[] = {
        {"smart", "smart"},
        {"greedy:reaction=1", "greedy"},
        {"human:", "unknown human bot setting ''"},
        {"human:speed=2", "speed"},
        {"human:reaction", "reaction"},
        {"human:reaction=", "reaction"},
        {"human:reaction=fast", "fast"},
        {"human:reaction=0", "reaction"},
        {"human:reaction=0.3,", "unknown human bot setting ''"},
        {"human:error=-0.1", "-0.1"},
        {"human:hesitate=1.5", "1.5"},
        {"human:fingers=3", "fingers"},
        {"human:fingers=1.5", "1.5"},
        {"human:bomb=nan", "nan"},
    };
    for (const auto& c : cases) {
        const auto r = harness::parseRunOptions({"--bot", c.flagValue});
        EXPECT_FALSE(r.ok()) << c.flagValue;
        // The message must also name the flag itself, and it must stay on one line.
        EXPECT_NE(r.error.find("--bot"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

}  // namespace
