// A process killed at any moment while it rewrites the save leaves a whole save behind: the
// previous one or the new one, never a torn file.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"
#include "data/GameArchive.h"
#include "data/SaveFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
const char* const kCounterKey = "MaxScore";

// The child: continue the counter from whatever the file holds and store every next value,
// each store a full rewrite of the save, until killed.
[[noreturn]] void rewriteForever(const std::string& dir) {
    eng::LogBook::getInstance().setEcho(false);
    eng::FileUtils::getInstance().setWritablePath(dir);
    GameArchive* archive = GameArchive::getInstance();
    archive->readData();
    const eng::Value stored = archive->getValueByKey(kCounterKey);
    int counter = stored.getType() == eng::Value::Type::INTEGER ? stored.asInt() : 0;
    for (;;) {
        archive->setValueByKey("SoundEnable", eng::Value(true));
        archive->setValueByKey(kCounterKey, eng::Value(++counter));
        archive->writeDataToFile();
    }
}

struct SaveOnDisk {
    bool whole = false;
    int counter = -1;
    std::string problem;
};

SaveOnDisk readSave(const std::string& file) {
    SaveOnDisk save;
    const SaveDecodeResult decoded = decodeSaveFile(file);
    if (!decoded.ok) {
        save.problem = "does not decode: " + decoded.reason;
        return save;
    }
    eng::ValueMap values;
    if (!saveValuesFromText(decoded.text, values)) {
        save.problem = "not a JSON object: " + decoded.text;
        return save;
    }
    const auto counter = values.find(kCounterKey);
    const auto sound = values.find("SoundEnable");
    if (counter == values.end() || sound == values.end() || counter->second.getType() != eng::Value::Type::INTEGER) {
        save.problem = "keys missing: " + decoded.text;
        return save;
    }
    save.whole = true;
    save.counter = counter->second.asInt();
    return save;
}

TEST(SaveKillTest, EveryKillLeavesTheOldOrTheNewSave) {
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "killtest_runs";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string file = (dir / kSaveFileName).string();
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> lifeMicros(200, 30000);

    // Start from a whole save: a child killed during the very first write, before it has stored
    // the counter, would otherwise leave a save that rightly holds only the first key.
    const pid_t seeder = fork();
    ASSERT_NE(seeder, -1);
    if (seeder == 0) {
        eng::LogBook::getInstance().setEcho(false);
        eng::FileUtils::getInstance().setWritablePath(dir.string());
        GameArchive::getInstance()->setValueByKey("SoundEnable", eng::Value(true));
        GameArchive::getInstance()->setValueByKey(kCounterKey, eng::Value(0));
        _exit(0);
    }
    int seederStatus = 0;
    ASSERT_EQ(waitpid(seeder, &seederStatus, 0), seeder);
    ASSERT_TRUE(WIFEXITED(seederStatus) && WEXITSTATUS(seederStatus) == 0);
    ASSERT_TRUE(readSave(file).whole);

    int lastCounter = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            rewriteForever(dir.string());
        }
        usleep(static_cast<useconds_t>(lifeMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself at kill " << kill;

        ASSERT_TRUE(fs::exists(file)) << "the save vanished at kill " << kill;
        const SaveOnDisk save = readSave(file);
        ASSERT_TRUE(save.whole) << "kill " << kill << ": " << save.problem;
        // An older save than the last one seen would mean a write went back in time.
        ASSERT_GE(save.counter, lastCounter) << "kill " << kill;
        lastCounter = save.counter;
    }
    // The children must really have been writing for the kills to prove anything.
    EXPECT_GT(lastCounter, 0);
    // Each writer clears what the one killed before it left; only the last kill's may remain.
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        temporaries += entry.path().filename().string().rfind(std::string(kSaveFileName) + ".tmp", 0) == 0 ? 1 : 0;
    }
    EXPECT_LE(temporaries, 1);
}

}  // namespace
