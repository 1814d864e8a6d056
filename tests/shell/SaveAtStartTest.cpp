/*
 * Puts a save file in a fresh folder, starts a headless run on it, and checks the best scores the
 * game then holds or the lines it logged. Scores, flags and log are shared by the whole process,
 * so each test resets what it relies on.
 */
#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

#include "data/KoData.h"
#include "data/SaveFile.h"
#include "eng/base/Log.h"
#include "game/GameControl.h"
#include "support/HeadlessRunFixture.h"

namespace {

class SaveAtStart : public HeadlessRunFixture {
protected:
    void SetUp() override {
        useFreshSaveDir("save_at_start_runs");
        GameControl::_isRestart = true;
        GameControl::_gameState = GAME_STATE_OUT;
        eng::LogBook::getInstance().clear();
    }
    void TearDown() override {
        run.reset();
        GameControl::_isRestart = true;
    }

    // Encodes the text with the save file's own key, so the run reads it like a real save. Call it
    // before startRun.
    void writeSave(const std::string& text) const {
        const KoBuffer bytes = KoData::koEncryptCompressData(reinterpret_cast<const unsigned char*>(text.data()),
                                                             text.size(), saveFileKey());
        std::ofstream((saveDir / "datasv").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static int linesStartingWith(const std::string& start) {
        const auto& entries = eng::LogBook::getInstance().entries();
        return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const eng::LogEntry& e) {
            return e.text.rfind(start, 0) == 0;
        }));
    }
};

// A best score of 1e300 used to show as -2147483648.
TEST_F(SaveAtStart, BestScoresOutOfRangeAreClampedNotWrapped) {
    writeSave("{\"MaxScore\": 1e300, \"MaxArcScore\": 5000000000, \"MaxZenScore\": -5000000000, "
              "\"IsFirstRun\": false}");
    startRun(headlessOptions(1));
    // 5,000,000,000 is above the 32-bit maximum of 2,147,483,647, so it stops there; the negative
    // score stops at the minimum.
    EXPECT_EQ(GameControl::_max_score, INT32_MAX);
    EXPECT_EQ(GameControl::_max_arcade_score, INT32_MAX);
    EXPECT_EQ(GameControl::_max_zen_score, INT32_MIN);
}

TEST_F(SaveAtStart, TheSaveIsReadOnce) {
    std::ofstream((saveDir / "datasv").string(), std::ios::binary) << "not a save";
    startRun(headlessOptions(1));
    // The unreadable file logs one such line per read, so a second read would make two.
    EXPECT_EQ(linesStartingWith("save ["), 1);
}

}  // namespace
