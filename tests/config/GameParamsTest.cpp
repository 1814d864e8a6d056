/*
 * Checks the table of tunable parameters against JSON configuration: the base read, the keys the
 * modes read, and how strictly number kinds are matched. The parameters are globals that the reads
 * overwrite, so the fixture copies their raw bytes before a test and writes them back afterwards.
 * Tests load a file into the shared JsonConfReader, run readBaseTunables or readTunable, and
 * compare the parameters, with the log showing which lookups failed.
 */
#include <map>
#include <set>

#include "support/DataTestSupport.h"
#include "data/GameParams.h"
#include "data/JsonConfReader.h"

namespace {

const char* const kShippedConfig = MELONADE_RESOURCE_DIR "/res/config/baseConfig";

// Snapshot of every parameter, restored after each test so that tests see the built-in defaults.
class TunablesTest : public testing::Test {
protected:
    void SetUp() override {
        // Bytes are saved in table order and put back by index in TearDown, so the table must keep
        // its order and length during a test.
        for (const TunableParam& p : tunableParams()) _saved.push_back(bytesOf(p));
        // The reader is a singleton: a tree loaded by one test would still answer lookups in the
        // next.
        JsonConfReader::getInstance()->removeAllConfig();
    }
    void TearDown() override {
        for (size_t i = 0; i < tunableParams().size(); ++i) restore(tunableParams()[i], _saved[i]);
        JsonConfReader::getInstance()->removeAllConfig();
    }
    static void load(const std::string& path) {
        JsonConfReader::getInstance()->readConfigToDictionary(path, CONFIG_TYPE_BASE);
    }
    // Fills the parameters with a junk pattern, so that one the configuration read skips cannot
    // pass by still holding its default. Four bytes are given for each; restore uses only the
    // first two for a 16-bit parameter.
    static void scribbleOverAll() {
        for (const TunableParam& p : tunableParams()) restore(p, {0x5A, 0x5A, 0x5A, 0x5A});
    }

private:
    // Every kind but U16 is taken as four bytes wide. A kind of another width needs its own case
    // here, or the snapshot copies too little or too much.
    static size_t sizeOf(const TunableParam& p) { return p.kind == TunableKind::U16 ? 2 : 4; }
    static std::vector<unsigned char> bytesOf(const TunableParam& p) {
        const auto* b = static_cast<const unsigned char*>(p.address);
        return std::vector<unsigned char>(b, b + sizeOf(p));
    }
    static void restore(const TunableParam& p, const std::vector<unsigned char>& bytes) {
        // The length comes from the parameter and not from the vector, so the vector must hold at
        // least that many bytes.
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(sizeOf(p)),
                  static_cast<unsigned char*>(p.address));
    }
    std::vector<std::vector<unsigned char>> _saved;
};

TEST_F(TunablesTest, TheShippedConfigurationReproducesTheBuiltInDefaults) {
    std::map<std::string, double> defaults;
    // The defaults must be collected before the scribbling below, which destroys them. Reading
    // them through floatValue lets integer and real parameters share one map.
    for (const TunableParam& p : tunableParams()) defaults[p.name] = p.floatValue();
    scribbleOverAll();
    LogCapture log;
    load(kShippedConfig);
    readBaseTunables();
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().line();
    for (const TunableParam& p : tunableParams()) {
        // Parameters without a base key path have no value to expect from this read and may still
        // hold the junk bytes.
        if (p.baseKeyPath) {
            EXPECT_EQ(p.floatValue(), defaults[p.name]) << p.name;
        }
    }
}

TEST_F(TunablesTest, EveryModeKeyIsInTheShippedConfigurationWithItsKind) {
    // The keys the three modes read at a game start; a typo or an integer written for a real
    // would silently zero a parameter.
    const std::pair<const char*, bool> modeKeys[] = {  // path, is a real
        {"gameControl/fSendIntervalOnce", true}, {"gameControl/fInitDifficulty", true},
        {"gameControl/uMaxFruitNumOnce", false}, {"gameControl/uMinFruitNumOnce", false},
        {"gameControl/uLowDifficultyScoreUnit", false}, {"fruitSet/classicMode/fDoubleFruitProbability", true},
        {"fruitSet/classicMode/fRejuvenationFruitbase", true}, {"fruitSet/classicMode/fRejuvenationFruitIncBase", true},
        {"gameControl/arcadeMode/fSendIntervalOnce", true}, {"gameControl/arcadeMode/uMaxDelayTime", false},
        {"gameControl/arcadeMode/fInitDifficulty", true}, {"gameControl/arcadeMode/uMaxFruitNumOnce", false},
        {"gameControl/arcadeMode/uMinFruitNumOnce", false}, {"gameControl/arcadeMode/uModeTimePerRound", false},
        {"gameControl/arcadeMode/uModeReadyTime", false}, {"gameControl/arcadeMode/uMaxBombNumOnce", false},
        {"gameControl/arcadeMode/uMinBombNumOnce", false}, {"gameControl/arcadeMode/uScoreBombDescUnit", false},
        {"gameControl/arcadeMode/uScoreFruitDescUnit", false}, {"gameControl/arcadeMode/fMinFrozenTimeScale", true},
        {"tagManager/tagTimeMode/tagTimeCutDown", false}, {"tagManager/tagTimeMode/tagLableTimeModeReady", false},
        {"fruitSet/arcadeMode/fDoubleFruitProbability", true}, {"fruitSet/arcadeMode/fJetFruitProbability", true},
        {"fruitSet/arcadeMode/fFrozenFruitProbability", true},
        {"warriorProperty/arcadeMode/fExcetingIncPerSencond", true},
        {"warriorProperty/arcadeMode/fExcetingDecPerSencond", true},
        {"warriorProperty/arcadeMode/fAttackRangeWidth", true}, {"warriorProperty/arcadeMode/fAttackRangeHeight", true},
        {"gameControl/zenMode/fSendIntervalOnce", true}, {"gameControl/zenMode/uMaxDelayTime", false},
        {"gameControl/zenMode/uMaxFruitNumOnce", false}, {"gameControl/zenMode/uMinFruitNumOnce", false},
        {"gameControl/zenMode/uModeTimePerRound", false}, {"warriorProperty/zenMode/fExcetingIncPerSencond", true},
        {"warriorProperty/zenMode/fExcetingDecPerSencond", true}, {"warriorProperty/zenMode/fAttackRangeWidth", true},
        {"warriorProperty/zenMode/fAttackRangeHeight", true}, {"warriorProperty/zenMode/fLowExcetingValue", true},
    };
    load(kShippedConfig);
    JsonConfReader* reader = JsonConfReader::getInstance();
    for (const auto& [path, isReal] : modeKeys) {
        // A null pointer means that the key is missing or its value is of the other kind, so both
        // mistakes show up as the same failure with the path.
        const bool found = isReal ? reader->readJsonData<eng::Float>(CONFIG_TYPE_BASE, path, "/") != nullptr
                                  : reader->readJsonData<eng::Integer>(CONFIG_TYPE_BASE, path, "/") != nullptr;
        EXPECT_TRUE(found) << path;
    }
}

TEST_F(TunablesTest, AnyKeyThatIsMissingOrOfTheWrongKindGivesZero) {
    load(testData("config/partial.json"));
    // Capturing starts after the load, so the fault checked below comes from the parameter read.
    LogCapture log;
    readBaseTunables();
    EXPECT_EQ(fFps, 0.0f) << "a missing key gives 0, not the built-in 60";
    EXPECT_EQ(fMinSendInterval, 0.0f) << "the integer 1 is no real";
    EXPECT_EQ(fSenderdelay, 2.5f);
    EXPECT_EQ(fAttackLastTime, 0.25f);
    // 70000 is 65536 + 4464, so 4464 remains.
    EXPECT_EQ(uDifficultyScoreUnit, 70000 & 0xFFFF) << "16-bit parameters keep the low bits";
    // This is the bit pattern of -1 in 32 bits.
    EXPECT_EQ(uMaxDelayTime, 0xFFFFFFFFu) << "a negative unsigned keeps its two's-complement bits";
    EXPECT_EQ(uiTagMinimum, 300);
    EXPECT_EQ(tagLogo, 0);
    EXPECT_EQ(fSendIntervalOnce, 1.5f) << "the start-up read leaves the mode parameters alone";
    EXPECT_TRUE(log.containsFault("get parameter [gameControl/fFps] failed"));
}

TEST_F(TunablesTest, WithoutAConfigurationEveryBaseParameterIsZero) {
    // Nothing is loaded and SetUp emptied the reader, so each lookup fails and 0 replaces the
    // built-in default.
    readBaseTunables();
    for (const TunableParam& p : tunableParams()) {
        if (p.baseKeyPath) {
            EXPECT_EQ(p.floatValue(), 0.0) << p.name;
        }
    }
}

TEST_F(TunablesTest, ModeReadsOverwriteOneParameterKindStrictly) {
    load(testData("config/partial.json"));
    // The same real, 2.5, is read into a float and into an unsigned parameter. The float takes it;
    // the unsigned one becomes 0 and not a truncated 2.
    readTunable(fSendIntervalOnce, "gameControl/fSenderdelay");
    readTunable(uMaxFruitNumOnce, "gameControl/fSenderdelay");
    EXPECT_EQ(fSendIntervalOnce, 2.5f);
    EXPECT_EQ(uMaxFruitNumOnce, 0u);
}

TEST(TunableTableTest, NamesAndKeyPathsAreUnique) {
    std::set<std::string> names, paths;
    for (const TunableParam& p : tunableParams()) {
        // The second member of insert's result is false for a duplicate. Names must be unique
        // because the defaults map above is keyed by them: two parameters with one name would
        // share one default.
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        if (p.baseKeyPath) {
            EXPECT_TRUE(paths.insert(p.baseKeyPath).second) << p.baseKeyPath;
        }
    }
}

}  // namespace
