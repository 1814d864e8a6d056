/*
 * Checks how saved settings travel from the "datasv" file into the game's static scores, first-run
 * flag, sound switches and leaderboard name. A test puts data in a fresh writable folder, then
 * calls restart(), which repeats the loading of a new launch within the same process: the archive
 * reads the file, and the layer hands the values out. The values live in singletons and statics
 * that outlast a test, so the fixture seeds them beforehand. The last test covers the bundled
 * configuration instead of the save.
 */
#include <filesystem>

#include "support/DataTestSupport.h"
#include "data/GameArchive.h"
#include "data/GameParams.h"
#include "data/JsonConfReader.h"
#include "game/GameControl.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"

namespace {

// The loaders are members of the game layer but use none of its state.
class ProbeLayer : public GameControl {};

class StoredSettingsTest : public testing::Test {
protected:
    // The seeds are the opposite of a first launch: 99 instead of 0, false instead of true. A
    // default seen after restart() was therefore written by the load and not left over from an
    // earlier test.
    void SetUp() override {
        dir = freshWritableDir();
        layer = new ProbeLayer();
        GameControl::_isFirstRun = false;
        GameControl::_max_score = GameControl::_max_arcade_score = GameControl::_max_zen_score = 99;
        GameSound::getInstance()->setSoundEnable(false);
        GameSound::getInstance()->setBMGEnable(false);
    }
    // The layer is reference counted, so it is given up with release() and not deleted. The board
    // name is global and a load can change it, so it is set to a fixed value for the tests that
    // follow.
    void TearDown() override {
        layer->release();
        ScoreBoard::setScoceJavaName(GAME_MODE_ZEN, "LEADERBOARD00003");
    }
    // The order matters: with the two calls swapped, the layer would hand out what the archive
    // held before the file was read.
    void restart() {
        GameArchive::getInstance()->readData();
        layer->loadDynamicData();
    }
    std::string dir;
    ProbeLayer* layer = nullptr;
};

TEST_F(StoredSettingsTest, AFirstLaunchIsANewPlayerWithSoundOn) {
    restart();
    EXPECT_TRUE(GameControl::_isFirstRun);
    EXPECT_EQ(GameControl::_max_score, 0);
    EXPECT_EQ(GameControl::_max_arcade_score, 0);
    EXPECT_EQ(GameControl::_max_zen_score, 0);
    EXPECT_TRUE(GameSound::getInstance()->getSoundEnable());
    EXPECT_TRUE(GameSound::getInstance()->getBMGEnable());
    // The path is built by plain concatenation, so dir has to end in a separator.
    EXPECT_FALSE(std::filesystem::exists(dir + "datasv")) << "reading must not create a save";
}

TEST_F(StoredSettingsTest, StoredValuesReachTheGame) {
    std::filesystem::copy_file(testData("save/python_written.datasv"), dir + "datasv");
    restart();
    EXPECT_FALSE(GameControl::_isFirstRun);
    EXPECT_EQ(GameControl::_max_score, 312);
    // The seed was 99, so this 0 also comes from the load.
    EXPECT_EQ(GameControl::_max_arcade_score, 0);
    EXPECT_EQ(GameControl::_max_zen_score, 57);
    EXPECT_FALSE(GameSound::getInstance()->getSoundEnable());
    EXPECT_TRUE(GameSound::getInstance()->getBMGEnable());
    EXPECT_EQ(ScoreBoard::getInstance()->getScoceJavaName(GAME_MODE_ZEN), "ZENBOARD00000042");
}

TEST_F(StoredSettingsTest, ASwitchStoredOnceHoldsAfterARestart) {
    GameArchive::getInstance()->readData();
    // restart() reads the archive again, so the value holds only if it was stored by then.
    GameArchive::getInstance()->setValueByKey("SoundEnable", eng::Value(false));
    restart();
    EXPECT_FALSE(GameSound::getInstance()->getSoundEnable());
    // Only "SoundEnable" was stored. The music switch was seeded false, so true here is the
    // default for a key that is absent.
    EXPECT_TRUE(GameSound::getInstance()->getBMGEnable());
}

// A best score stored as text wrapped ("4294967295" came back as -1) and "IsFirstRun": "no" counted
// as true; what is not of its kind now gives a line and the key's default.
TEST_F(StoredSettingsTest, StoredValuesOfTheWrongKindAreClampedOrIgnoredWithALine) {
    // Clamping is silent, a wrong kind is not: "99999999999" is above 2147483647 and gives
    // INT32_MAX with 0 lines, while "lots" has no numeric value and gives 0 with 1 line.
    const struct {
        const char* name;
        eng::Value maxScore;
        eng::Value isFirstRun;
        int32_t expectedScore;
        bool expectedFirstRun;
        int lines;
    } cases[] = {
        {"numbers of the right kind", eng::Value(312), eng::Value(false), 312, false, 0},
        {"a huge real", eng::Value(1e300), eng::Value(false), INT32_MAX, false, 0},
        {"a number as text above 32 bits", eng::Value("99999999999"), eng::Value(false), INT32_MAX, false, 0},
        {"the largest unsigned as text", eng::Value("4294967295"), eng::Value(false), INT32_MAX, false, 0},
        {"a negative number as text", eng::Value("-99999999999"), eng::Value(false), INT32_MIN, false, 0},
        {"text that is no number", eng::Value("lots"), eng::Value(false), 0, false, 1},
        {"a yes-or-no as text", eng::Value(7), eng::Value("no"), 7, true, 1},
        {"a yes-or-no as a number", eng::Value(7), eng::Value(0), 7, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one folder, so each row writes both keys and inherits nothing from the
        // row before.
        GameArchive::getInstance()->readData();
        GameArchive::getInstance()->setValuesByKey({{"MaxScore", c.maxScore}, {"IsFirstRun", c.isFirstRun}});
        // Capturing starts after the values are stored, so the count covers the lines of the
        // restart alone.
        LogCapture log;
        restart();
        EXPECT_EQ(GameControl::_max_score, c.expectedScore);
        EXPECT_EQ(GameControl::_isFirstRun, c.expectedFirstRun);
        EXPECT_EQ(log.faults().size(), static_cast<std::size_t>(c.lines));
        for (const std::string& fault : log.faults()) EXPECT_NE(fault.find("save [" + dir + "datasv]"), std::string::npos);
    }
}

TEST_F(StoredSettingsTest, TheConfigurationIsReadFromTheResources) {
    // fFps is a global that other code reads. It is moved to 1 so that 60 can only come from the
    // configuration, and put back at the end; EXPECT failures do not leave the test, so the
    // restore still runs.
    const float fps = fFps;
    fFps = 1.0f;
    eng::FileUtils::getInstance().addSearchPath(MELONADE_RESOURCE_DIR, true);
    layer->loadGameStaticData();
    layer->setStaticData();
    EXPECT_EQ(fFps, 60.0f);
    EXPECT_EQ(uiTagMinimum, 201);
    fFps = fps;
    // The reader is a singleton, so its loaded configuration is dropped before another test uses
    // it.
    JsonConfReader::getInstance()->removeAllConfig();
}

}  // namespace
