#include <string>
#include <vector>

#include "support/MenuFixture.h"

namespace {

using Hold = eng::RecordingAudioEngine::Hold;

const char* const kWarning = "sound/fruitevent/gameover_10_sec.mp3";

class LastSecondsWarning : public MenuFixture {
protected:
    // What was done to the warning since it started, in order.
    static std::vector<Hold::Kind> holdsOfWarning() {
        unsigned id = 0;
        for (const auto& call : recorder()->calls()) {
            if (call.path == kWarning) id = call.id;
        }
        std::vector<Hold::Kind> kinds;
        for (const Hold& hold : recorder()->holds()) {
            if (hold.id == id) kinds.push_back(hold.kind);
        }
        return kinds;
    }

    static void freeze(bool on) {
        if (on) {
            layer()->setSpuerEventOn(SUPER_EVENT_FROZEN);
            // Batches enough that the event does not end by itself meanwhile.
            layer()->_superEventCounter[SUPER_EVENT_FROZEN] = 100;
        } else {
            layer()->setSpuerEventOff(SUPER_EVENT_FROZEN);
            layer()->_superEventCounter[SUPER_EVENT_FROZEN] = 0;
        }
    }
};

// The ticking counts the clock's last seconds: a clock stopped by slow motion or by the player's
// pause stops it, and it goes on when the clock does.
TEST_F(LastSecondsWarning, TheTickingStandsWithTheClockAndGoesOnWithIt) {
    using K = Hold::Kind;
    start();
    tap(MAIN_MENU_TAG_PLAY_ARCADE);
    runSeconds(3.5);
    layer()->_modeTimeLeft = 6;
    runSeconds(1.0);
    ASSERT_EQ(layer()->_modeTimeLeft, 5);
    ASSERT_TRUE(heard(kWarning));
    EXPECT_TRUE(holdsOfWarning().empty());

    freeze(true);
    runSeconds(3.0);
    EXPECT_EQ(layer()->_modeTimeLeft, 5);
    EXPECT_EQ(holdsOfWarning(), std::vector<K>{K::PAUSE});

    // A pause and its countdown while the clock stands leave the ticking held.
    tap(MAIN_MENU_TAG_PAUSE);
    tap(MAIN_MENU_TAG_CONTINUE);
    runSeconds(fCountDownTime + 0.1);
    ASSERT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(holdsOfWarning(), std::vector<K>{K::PAUSE});

    freeze(false);
    runSeconds(1.0);
    EXPECT_EQ(layer()->_modeTimeLeft, 4);
    EXPECT_EQ(holdsOfWarning(), (std::vector<K>{K::PAUSE, K::RESUME}));

    // The player's pause holds it at once, the end of the countdown lets it go on.
    tap(MAIN_MENU_TAG_PAUSE);
    EXPECT_EQ(holdsOfWarning(), (std::vector<K>{K::PAUSE, K::RESUME, K::PAUSE}));
    tap(MAIN_MENU_TAG_CONTINUE);
    runSeconds(fCountDownTime + 0.1);
    EXPECT_EQ(holdsOfWarning(), (std::vector<K>{K::PAUSE, K::RESUME, K::PAUSE, K::RESUME}));
    EXPECT_EQ(layer()->_modeTimeLeft, 4);

    // Leaving from the pause menu ends a held warning with its game.
    tap(MAIN_MENU_TAG_PAUSE);
    tap(MAIN_MENU_TAG_RETURN);
    runSeconds(0.1);
    EXPECT_EQ(holdsOfWarning(), (std::vector<K>{K::PAUSE, K::RESUME, K::PAUSE, K::RESUME, K::PAUSE, K::STOP}));
}

}  // namespace
