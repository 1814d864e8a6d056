/*
 * Checks how parameters are read from the JSON configuration into global variables, at start-up
 * and again when a mode sets its own. The fixture saves the raw bytes of the whole parameter table
 * before a test and puts them back after it, since a read overwrites the globals in place. The
 * mode tests learn which keys a mode reads from the lines it logs without a configuration, then
 * spoil those keys one at a time in a copy of the shipped file. The rest cover wrong kinds, narrow
 * integers and the table itself.
 */
#include <json/json.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "data/GameParams.h"
#include "data/JsonConfReader.h"
#include "game/ArcadeModeInterface.h"
#include "game/GameModeInterface.h"
#include "game/ZenModeInterface.h"
#include "support/DataTestSupport.h"

namespace {

// The resource directory is a string literal from the build, joined to the path by the compiler.
const char* const kShippedConfig = MELONADE_RESOURCE_DIR "/res/config/baseConfig";

// Snapshot of every parameter, restored after each test so that tests see the built-in defaults.
class TunablesTest : public testing::Test {
protected:
    // The loaded configuration is dropped as well, so a test that loads none really reads without
    // one.
    void SetUp() override {
        for (const TunableParam& p : tunableParams()) _saved.push_back(bytesOf(p));
        JsonConfReader::getInstance()->removeAllConfig();
    }
    void TearDown() override {
        for (size_t i = 0; i < tunableParams().size(); ++i) restore(tunableParams()[i], _saved[i]);
        JsonConfReader::getInstance()->removeAllConfig();
    }
    static void load(const std::string& path) {
        JsonConfReader::getInstance()->readConfigToDictionary(path, CONFIG_TYPE_BASE);
    }
    static void scribbleOverAll() {
        // Fills each parameter with a pattern, so that one the read passes over cannot pass the
        // test by still holding its default. A 16-bit parameter takes only the first two bytes.
        for (const TunableParam& p : tunableParams()) restore(p, {0x5A, 0x5A, 0x5A, 0x5A});
    }

private:
    // Copying more than a 16-bit parameter holds would run into the memory next to it.
    static size_t sizeOf(const TunableParam& p) { return p.kind == TunableKind::U16 ? 2 : 4; }
    static std::vector<unsigned char> bytesOf(const TunableParam& p) {
        const auto* b = static_cast<const unsigned char*>(p.address);
        return std::vector<unsigned char>(b, b + sizeOf(p));
    }
    static void restore(const TunableParam& p, const std::vector<unsigned char>& bytes) {
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(sizeOf(p)),
                  static_cast<unsigned char*>(p.address));
    }
    std::vector<std::vector<unsigned char>> _saved;
};

TEST_F(TunablesTest, TheShippedConfigurationReproducesTheBuiltInDefaults) {
    std::map<std::string, double> defaults;
    // Taken before the scribbling, while the parameters still hold the built-in values.
    for (const TunableParam& p : tunableParams()) defaults[p.name] = p.floatValue();
    scribbleOverAll();
    LogCapture log;
    load(kShippedConfig);
    readBaseTunables();
    // gtest evaluates the streamed message only when the check fails, so `front()` is not called
    // on an empty log.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().line();
    for (const TunableParam& p : tunableParams()) {
        // Parameters without a base key path are not read at start-up and still hold the scribbled
        // pattern here.
        if (p.baseKeyPath) {
            EXPECT_EQ(p.floatValue(), defaults[p.name]) << p.name;
        }
    }
}

struct ModeCase {
    const char* name;
    GameMode mode;
};

const ModeCase kModes[] = {{"Classic", GAME_MODE_CLASSIC}, {"Arcade", GAME_MODE_ARCADE}, {"Zen", GAME_MODE_ZEN}};

class ModeConfigTest : public TunablesTest, public testing::WithParamInterface<ModeCase> {
protected:
    // Builds fresh rules for the mode under test and lets them read their parameters into the
    // globals.
    void readModeParams() {
        eng::RefPtr<GameModeInterface> rules;
        switch (GetParam().mode) {
            case GAME_MODE_ARCADE:
                rules = eng::adopt<GameModeInterface>(new ArcadeModeInterface());
                break;
            case GAME_MODE_ZEN:
                rules = eng::adopt<GameModeInterface>(new ZenModeInterface());
                break;
            default:
                rules = eng::adopt<GameModeInterface>(new GameModeInterface());
                break;
        }
        rules->setGameModeParam();
    }

    // The keys the mode reads, as it names them when there is no configuration at all.
    std::vector<std::string> keysTheModeReads() {
        JsonConfReader::getInstance()->removeAllConfig();
        LogCapture log;
        readModeParams();
        std::vector<std::string> keys;
        // The key stands between this opening and "] failed": "get parameter [gameControl/fFps]
        // failed" yields gameControl/fFps. Lines of another form are passed over.
        const std::string opening = "get parameter [";
        for (const std::string& line : log.faults()) {
            const std::size_t from = line.find(opening);
            const std::size_t to = line.find("] failed", from);
            if (from != std::string::npos && to != std::string::npos) {
                keys.push_back(line.substr(from + opening.size(), to - from - opening.size()));
            }
        }
        return keys;
    }

    // Parsed anew on each call, so a change made for one case does not reach the next.
    static Json::Value shippedConfig() {
        std::ifstream in(kShippedConfig);
        Json::Value root;
        in >> root;
        return root;
    }

    // The node at a "a/b/c" key path; its parent and last name for removal.
    static Json::Value& nodeAt(Json::Value& root, const std::string& path, Json::Value** parent, std::string* last) {
        Json::Value* node = &root;
        std::stringstream parts(path);
        std::string part;
        while (std::getline(parts, part, '/')) {
            *parent = node;
            *last = part;
            // For "a/b" this ends at b, with `parent` at a and `last` as "b". The non-const
            // operator[] adds a member that is missing, so the path should be one the file has.
            node = &(*node)[part];
        }
        return *node;
    }

    void loadText(const Json::Value& root) {
        const std::string path = freshWritableDir() + "config.json";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded.
        std::ofstream(path) << root;
        load(path);
    }
};

TEST_P(ModeConfigTest, ReadsTheShippedConfigurationWithoutAFault) {
    // With no keys found, the checks on them would pass without testing anything.
    ASSERT_FALSE(keysTheModeReads().empty());
    load(kShippedConfig);
    LogCapture log;
    readModeParams();
    EXPECT_TRUE(log.faults().empty()) << log.faults().front();
}

// A key missing from the shipped file, or holding text where a number belongs, is named in one line.
TEST_P(ModeConfigTest, AMissingOrWrongKeyIsNamedInALine) {
    const std::vector<std::string> keys = keysTheModeReads();
    ASSERT_FALSE(keys.empty());
    for (const std::string& key : keys) {
        for (const bool missing : {true, false}) {
            SCOPED_TRACE(key + (missing ? " missing" : " holding text"));
            Json::Value root = shippedConfig();
            Json::Value* parent = nullptr;
            std::string last;
            Json::Value& node = nodeAt(root, key, &parent, &last);
            if (missing) {
                parent->removeMember(last);
            } else {
                // `node` refers into `root`, so this changes the tree that is written out below.
                node = "twelve";
            }
            loadText(root);
            LogCapture log;
            readModeParams();
            // Exactly one line: the other keys must still be read without complaint.
            ASSERT_EQ(log.faults().size(), 1u);
            EXPECT_NE(log.faults()[0].find("get parameter [" + key + "] failed"), std::string::npos)
                << log.faults()[0];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeConfigTest, testing::ValuesIn(kModes),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Each expectation is one kind of entry in the partial file. A missing key or a wrong kind
// overwrites the parameter with 0 instead of leaving the built-in value.
TEST_F(TunablesTest, AnyKeyThatIsMissingOrOfTheWrongKindGivesZero) {
    load(testData("config/partial.json"));
    LogCapture log;
    readBaseTunables();
    EXPECT_EQ(fFps, 0.0f) << "a missing key gives 0, not the built-in 60";
    EXPECT_EQ(fMinSendInterval, 0.0f) << "the integer 1 is no real";
    EXPECT_EQ(fSenderdelay, 2.5f);
    EXPECT_EQ(fAttackLastTime, 0.25f);
    // 70000 - 65536 = 4464 is what remains in 16 bits.
    EXPECT_EQ(uDifficultyScoreUnit, 70000 & 0xFFFF) << "16-bit parameters keep the low bits";
    EXPECT_EQ(uMaxDelayTime, 0xFFFFFFFFu) << "a negative unsigned keeps its two's-complement bits";
    EXPECT_EQ(uiTagMinimum, 300);
    EXPECT_EQ(tagLogo, 0);
    EXPECT_EQ(fSendIntervalOnce, 1.5f) << "the start-up read leaves the mode parameters alone";
    EXPECT_TRUE(log.containsFault("get parameter [gameControl/fFps] failed"));
}

// SetUp has removed the configuration, so each lookup fails and writes 0 over the default.
TEST_F(TunablesTest, WithoutAConfigurationEveryBaseParameterIsZero) {
    readBaseTunables();
    for (const TunableParam& p : tunableParams()) {
        if (p.baseKeyPath) {
            EXPECT_EQ(p.floatValue(), 0.0) << p.name;
        }
    }
}

TEST_F(TunablesTest, ModeReadsOverwriteOneParameterKindStrictly) {
    load(testData("config/partial.json"));
    readTunable(fSendIntervalOnce, "gameControl/fSenderdelay");
    // The same key holds the real 2.5, which is not cut down to 2 for an unsigned parameter but
    // refused, giving 0.
    readTunable(uMaxFruitNumOnce, "gameControl/fSenderdelay");
    EXPECT_EQ(fSendIntervalOnce, 2.5f);
    EXPECT_EQ(uMaxFruitNumOnce, 0u);
}

// `insert` reports false for a value already in the set. A repeated name would also make two
// parameters share one entry in the map of defaults above.
TEST(TunableTableTest, NamesAndKeyPathsAreUnique) {
    std::set<std::string> names, paths;
    for (const TunableParam& p : tunableParams()) {
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        if (p.baseKeyPath) {
            EXPECT_TRUE(paths.insert(p.baseKeyPath).second) << p.baseKeyPath;
        }
    }
}

}  // namespace
