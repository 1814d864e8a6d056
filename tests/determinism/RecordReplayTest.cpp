// A run recorded with --record and played again with --script writes the same report, byte for
// byte, and the replay leaves the player's own save alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <json/json.h>

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    const char* flags;   // the recorded run's, besides --headless, --record, --report, --save-dir
    const char* script;  // input of the recorded run, or empty
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class RecordReplay : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // ctest runs each test on its own, in parallel: one folder per test and case.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = fs::path(MELONADE_BINARY_DIR) / "record_replay" / test.substr(0, test.find('/')) / GetParam().name;
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
    }
    // Runs the program with the per-user data folder inside the test's folder.
    int melonade(const std::string& args, const std::string& log) const {
        const std::string command = "XDG_DATA_HOME='" + (dir / "home").string() + "' SDL_AUDIODRIVER=dummy '" +
                                    MELONADE_BINARY_DIR + "/melonade' --headless " + args + " 2>'" +
                                    (dir / log).string() + "'";
        return std::system(command.c_str());
    }
    fs::path dir;
};

TEST_P(RecordReplay, TheReplayWritesTheSameReport) {
    const Case& c = GetParam();
    std::string flags = c.flags;
    if (*c.script) {
        std::ofstream(dir / "input.jsonl") << c.script;
        flags += " --script '" + (dir / "input.jsonl").string() + "'";
    }
    const fs::path record = dir / "run.jsonl";
    ASSERT_EQ(melonade(flags + " --save-dir '" + (dir / "save").string() + "' --record '" + record.string() +
                           "' --report '" + (dir / "recorded.json").string() + "'",
                       "recorded.log"),
              0)
        << slurp(dir / "recorded.log");
    ASSERT_EQ(melonade("--script '" + record.string() + "' --report '" + (dir / "replayed.json").string() + "'",
                       "replayed.log"),
              0)
        << slurp(dir / "replayed.log");

    const std::string recorded = slurp(dir / "recorded.json");
    EXPECT_EQ(recorded, slurp(dir / "replayed.json"));
    // Agreeing on an empty game would prove nothing.
    Json::Value report;
    ASSERT_TRUE(Json::Reader().parse(recorded, report));
    EXPECT_GT(report["counts"]["thrown"].asUInt(), 0u);
    EXPECT_GT(report["sounds"].size(), 3u);
    EXPECT_FALSE(fs::exists(dir / "home" / "melonade")) << "the replay wrote into the player's data folder";
}

// The first line holds the seed, frame size and stored settings; the last, the end of the run.
TEST_P(RecordReplay, TheRecordingStartsWithItsSettingsAndEndsWithTheRun) {
    const fs::path record = dir / "run.jsonl";
    ASSERT_EQ(melonade(std::string(GetParam().flags) + " --save-dir '" + (dir / "save").string() + "' --record '" +
                           record.string() + "'",
                       "recorded.log"),
              0);
    std::ifstream in(record);
    std::string first, line, last;
    std::getline(in, first);
    while (std::getline(in, line)) last = line;
    Json::Value header, end;
    ASSERT_TRUE(Json::Reader().parse(first, header)) << first;
    EXPECT_TRUE(header["seed"].isInt64());
    EXPECT_TRUE(header["frameSize"].isArray());
    // Every setting stored when the run began: none in a new save folder, else the save's and --set's.
    EXPECT_TRUE(header["settings"].isObject());
    EXPECT_EQ(header["settings"].isMember("IsFirstRun"), std::string(GetParam().flags).find("IsFirstRun") != std::string::npos);
    ASSERT_TRUE(Json::Reader().parse(last, end)) << last;
    EXPECT_EQ(end["app"].asString(), "end");
    EXPECT_GT(end["t"].asDouble(), 10);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RecordReplay,
    ::testing::Values(
        Case{"arcade_greedy", "--seed 7 --mode arcade --bot greedy --seconds 25 --set IsFirstRun=false", ""},
        Case{"tutorial_random_unseeded", "--mode classic --bot random --seconds 20 --frame-size 1080x2340", ""},
        // A pause by the back key, the countdown's continue, and a loss of focus that pauses again.
        Case{"zen_pauses", "--seed 4 --mode zen --bot greedy --seconds 22 --set IsFirstRun=false",
             "{\"t\":5,\"key\":\"back\"}\n{\"t\":6,\"touch\":\"began\",\"id\":3,\"x\":225,\"y\":400}\n"
             "{\"t\":6.1,\"touch\":\"ended\",\"id\":3,\"x\":225,\"y\":400}\n{\"t\":12,\"app\":\"background\"}\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
