#pragma once

#include <functional>
#include <optional>

#include "app/ProcessReset.h"
#include "app/JavaInterface.h"
#include "fruit/FruitTally.h"
#include "fruit/SuperEventTally.h"
#include "game/GameControl.h"
#include "support/HeadlessRunFixture.h"

// A game played from a fresh process state, with a hook run before every frame
// once the game is under way.
class SteadyPlayFixture : public HeadlessRunFixture {
protected:
    void SetUp() override {
        useFreshSaveDir("steady_play");
        resetProcessState();
    }

    void TearDown() override {
        run.reset();
        resetProcessState();
    }

    // Starts `mode` and plays it, with the bot when given, to its end or for `maxSeconds` of play;
    // returns the frames played.
    unsigned play(GameMode mode, std::optional<harness::BotKind> bot, double maxSeconds,
                  const std::function<void(unsigned frame)>& beforeFrame) {
        harness::RunOptions options = headlessOptions(7);
        options.mode = mode;
        options.bot = bot;
        options.settings.push_back({"IsFirstRun", eng::Value(false)});
        startRun(options);
        for (unsigned guard = 0; guard < 600 && !GameControl::isGameRunning(); ++guard) run->runFrames(1);
        EXPECT_TRUE(GameControl::isGameRunning()) << "the game did not start";
        unsigned played = 0;
        const auto cap = static_cast<unsigned>(maxSeconds * 60);
        while (played < cap && !GameControl::isGameStoped()) {
            beforeFrame(played);
            if (run->runFrames(1) != 1) break;
            ++played;
        }
        return played;
    }
};
