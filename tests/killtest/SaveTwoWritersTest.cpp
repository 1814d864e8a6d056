// Two copies of the game saving at the same moments: every save on disk is whole, and neither
// copy's write drops the other's newer values.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "data/GameArchive.h"
#include "data/SaveFile.h"
#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 300;

std::string counterKey(int writer) {
    return "Counter" + std::to_string(writer);
}

// The save's entries now; false when it does not decode to a JSON object.
bool readSave(const std::string& file, eng::ValueMap& values) {
    const SaveDecodeResult decoded = decodeSaveFile(file);
    return decoded.ok && saveValuesFromText(decoded.text, values);
}

// Exit statuses of a writer, so that the parent can say what went wrong.
enum WriterExit { WRITER_OK = 0, WRITE_FAILED = 1, SAVE_TORN = 2, UPDATE_LOST = 3 };

// One copy of the game: each round it stores its own counter and a best score (the two copies'
// best scores interleave), then checks that the file kept its counter.
[[noreturn]] void writeRounds(const std::string& dir, int writer) {
    eng::LogBook::getInstance().setEcho(false);
    eng::FileUtils::getInstance().setWritablePath(dir);
    GameArchive* archive = GameArchive::getInstance();
    archive->readData();
    const std::string file = saveFilePath();
    for (int round = 1; round <= kRounds; ++round) {
        const eng::ValueMap values = {{counterKey(writer), eng::Value(round)},
                                      {"MaxScore", eng::Value(2 * round + writer)}};
        if (!archive->setValuesByKey(values)) _exit(WRITE_FAILED);
        eng::ValueMap onDisk;
        if (!readSave(file, onDisk)) _exit(SAVE_TORN);
        // Only this copy changes its counter: anything lower is this copy's own update lost.
        if (onDisk[counterKey(writer)].asInt() < round) _exit(UPDATE_LOST);
    }
    _exit(WRITER_OK);
}

TEST(SaveTwoWritersTest, EverySaveIsWholeAndNoUpdateIsLost) {
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "two_writers";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / kSaveFileName).string();
    // Settings the copies never change must come through all their writes.
    {
        const pid_t seeder = fork();
        ASSERT_NE(seeder, -1);
        if (seeder == 0) {
            eng::LogBook::getInstance().setEcho(false);
            eng::FileUtils::getInstance().setWritablePath(dir.string());
            GameArchive::getInstance()->readData();
            _exit(GameArchive::getInstance()->setValuesByKey({{"SoundEnable", eng::Value(false)}}) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(seeder, &status, 0), seeder);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    pid_t writers[2];
    for (int writer = 0; writer < 2; ++writer) {
        writers[writer] = fork();
        ASSERT_NE(writers[writer], -1);
        if (writers[writer] == 0) writeRounds(dir.string(), writer);
    }
    // Meanwhile the file is read as a third copy starting would read it.
    int reads = 0;
    int torn = 0;
    int statuses[2] = {0, 0};
    bool ended[2] = {false, false};
    while (!ended[0] || !ended[1]) {
        eng::ValueMap values;
        ++reads;
        if (fs::exists(file) && !readSave(file, values)) ++torn;
        for (int writer = 0; writer < 2; ++writer) {
            if (!ended[writer]) ended[writer] = waitpid(writers[writer], &statuses[writer], WNOHANG) == writers[writer];
        }
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads while the copies wrote";
    for (int writer = 0; writer < 2; ++writer) {
        ASSERT_TRUE(WIFEXITED(statuses[writer])) << "writer " << writer << " was killed";
        EXPECT_EQ(WEXITSTATUS(statuses[writer]), WRITER_OK)
            << "writer " << writer << ": 1 a write failed, 2 the save did not decode, 3 its own update was lost";
    }

    eng::ValueMap values;
    ASSERT_TRUE(readSave(file, values));
    EXPECT_EQ(values[counterKey(0)].asInt(), kRounds);
    EXPECT_EQ(values[counterKey(1)].asInt(), kRounds);
    EXPECT_EQ(values["MaxScore"].asInt(), 2 * kRounds + 1) << "the higher best score wins";
    EXPECT_EQ(values["SoundEnable"].getType(), eng::Value::Type::BOOLEAN);
    EXPECT_FALSE(values["SoundEnable"].asBool());
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "datasv" || name == "datasv.lock") << name << " left behind";
    }
}

}  // namespace
