/*
 * Checks the --dump-save mode of the melonade program by running the built binary through a shell
 * and comparing its exit code, stdout and stderr with what harness::readSaveDump gives for the
 * same file. Inputs come either from a real headless game, or from bytes that a test writes into
 * the fixture's fresh save folder, encoded with the game's own key where the decoder has to get
 * past decryption. The captured stderr goes through a file in that same folder, which is removed
 * again before a test looks at the folder.
 */
#include "ShellFixture.h"

#include <json/json.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/KoData.h"
#include "data/SaveFile.h"
#include "harness/SaveDump.h"

namespace fs = std::filesystem;

namespace {

using SaveDumpTest = ShellFixture;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so it is flushed and closed when the statement ends, and the program
// started next sees the whole file.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A save file holding `text`, encoded the way the game stores it.
std::string encodedSave(const std::string& text) {
    const KoBuffer bytes = KoData::koEncryptCompressData(reinterpret_cast<const unsigned char*>(text.data()),
                                                          text.size(), saveFileKey());
    return std::string(bytes.begin(), bytes.end());
}

struct ProgramRun {
    // Stays -1 when the shell can't be started, and is also -1 when the command did not exit
    // normally.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// popen hands back a single stream, so stdout comes through the pipe and stderr is redirected to
// errFile. The single quotes keep spaces in a path from splitting it, and a path must not contain
// such a quote itself.
ProgramRun runDump(const fs::path& file, const fs::path& errFile) {
    const std::string command = std::string(MELONADE_BINARY_DIR) + "/melonade --dump-save '" + file.string() +
                                "' 2>'" + errFile.string() + "'";
    ProgramRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    // fgets takes at most 255 characters at a time; a longer line arrives in pieces that are
    // joined again in result.out.
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) result.out += buffer.data();
    // pclose waits for the command to end, so errFile is complete when it is read below. It
    // returns a wait status, not the exit code, hence the WIFEXITED and WEXITSTATUS macros.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = readFile(errFile);
    // Removed so that a folder listing taken after the run shows just what the program itself left
    // there.
    fs::remove(errFile);
    return result;
}

Json::Value parseJson(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &v, &errors)) << errors << "\n" << text;
    return v;
}

std::vector<std::string> folderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so two listings can be compared only once sorted.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SaveDumpTest, PrintsTheSaveTheGameWrote) {
    harness::RunOptions options = baseOptions();
    options.settings = {{"IsFirstRun", eng::Value(false)}, {"MaxScore", eng::Value(31)},
                        {"MaxZenScore", eng::Value(57)}};
    start(options);
    // The game is torn down before its save is read, so nothing of it is still running while the
    // program opens the file.
    run.reset();
    const fs::path save = saveDir / kSaveFileName;
    ASSERT_TRUE(fs::exists(save));

    const ProgramRun dumped = runDump(save, saveDir / "stderr.txt");
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_EQ(dumped.err, "");
    const Json::Value text = parseJson(dumped.out);
    EXPECT_FALSE(text["IsFirstRun"].asBool());
    EXPECT_EQ(text["MaxScore"].asInt(), 31);
    EXPECT_EQ(text["MaxZenScore"].asInt(), 57);
    // The program prints exactly what the decoder reads.
    EXPECT_EQ(dumped.out, harness::readSaveDump(save.string()).text);
}

TEST_F(SaveDumpTest, AFileThatIsNoSaveIsOneLineOnStderrAndNothingOnStdout) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // The cases fail at successive stages: no bytes, bytes that don't decode, decoded text that is
    // no JSON, and JSON whose top level is an array. The deep case is 10000 brackets, 5000 levels
    // of nesting, and must end in the same plain refusal.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"garbage", "not a save file at all", "not a save of this game, or written with another key"},
        {"text", encodedSave("this is no JSON"), "not a JSON object"},
        {"deep", encodedSave(std::string(5000, '[') + std::string(5000, ']')), "not a JSON object"},
        {"array", encodedSave("[1, 2, 3]"), "not a JSON object"},
    };
    for (const Case& c : cases) {
        const fs::path file = saveDir / c.name;
        writeFile(file, c.bytes);
        const harness::SaveDump direct = harness::readSaveDump(file.string());
        EXPECT_FALSE(direct.ok) << c.name;
        EXPECT_NE(direct.error.find(c.why), std::string::npos) << c.name << ": " << direct.error;

        const ProgramRun dumped = runDump(file, saveDir / "stderr.txt");
        EXPECT_NE(dumped.exitCode, 0) << c.name;
        EXPECT_EQ(dumped.out, "") << c.name;
        // One newline in the whole of stderr means one complete line.
        EXPECT_EQ(std::count(dumped.err.begin(), dumped.err.end(), '\n'), 1) << c.name << ": " << dumped.err;
        EXPECT_NE(dumped.err.find(file.string()), std::string::npos) << dumped.err;
    }
}

TEST_F(SaveDumpTest, AMissingFileIsRefusedByTheCommandLine) {
    const fs::path missing = saveDir / "nothing-here";
    const ProgramRun dumped = runDump(missing, saveDir / "stderr.txt");
    EXPECT_NE(dumped.exitCode, 0);
    EXPECT_EQ(dumped.out, "");
    EXPECT_NE(dumped.err.find(missing.string()), std::string::npos) << dumped.err;
    // Looked up after the run, to show that the program did not create the file it was asked to
    // read.
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SaveDumpTest, TheGivenFileAndItsFolderAreLeftUntouched) {
    // The space after \x03 matters: a hex escape takes in all hex digits that follow, and the d of
    // "definitely" is one.
    const std::pair<const char*, std::string> files[] = {
        {"good", encodedSave("{\n   \"MaxScore\" : 12\n}\n")},
        {"broken", "\x01\x02\x03 definitely not a save"},
    };
    for (const auto& [name, bytes] : files) {
        const fs::path file = saveDir / name;
        writeFile(file, bytes);
    }
    // Taken once both files exist, so the final comparison sees just what the two dumps changed.
    const std::vector<std::string> before = folderListing(saveDir);
    for (const auto& [name, bytes] : files) {
        const fs::path file = saveDir / name;
        const auto stamp = fs::last_write_time(file);
        runDump(file, saveDir / "stderr.txt");
        EXPECT_EQ(readFile(file), bytes) << name;
        EXPECT_EQ(fs::last_write_time(file), stamp) << name;
    }
    // No save, temporary or log file appears next to it.
    EXPECT_EQ(folderListing(saveDir), before);
}

}  // namespace
