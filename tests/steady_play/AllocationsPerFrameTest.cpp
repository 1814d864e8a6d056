#include <gtest/gtest.h>

#include <cstddef>

#include "AllocationCounter.h"
#include "SteadyPlayFixture.h"
#include "eng/app/Backend.h"
#include "eng/app/Director.h"

namespace {

class AllocationsPerFrameTest : public SteadyPlayFixture {};

// Frames in which something is thrown, cut, missed or started may allocate; the frames between
// them (flight, skeletons, mouths, particles, drawing) must not. A game without touches throws
// about once a second, so most frames are such frames.
TEST_F(AllocationsPerFrameTest, MostFramesOfAnArcadeGameAllocateNothing) {
    eng::Director& director = eng::Director::getInstance();
    unsigned updates = 0, quietUpdates = 0, draws = 0, quietDraws = 0;
    play(GAME_MODE_ARCADE, std::nullopt, 100, [&](unsigned frame) {
        if (frame > 0) {
            ++updates;
            quietUpdates += allocations::stopCounting() == 0;
        }
        // Drawing is slow in this build: every half second.
        if (frame % 30 == 29) {
            allocations::startCounting();
            director.drawScene(run->backend().getRenderer());
            ++draws;
            quietDraws += allocations::stopCounting() == 0;
        }
        allocations::startCounting();
    });
    allocations::stopCounting();
    ASSERT_GT(updates, 80u * 60);
    EXPECT_GT(quietUpdates, updates * 3 / 4) << quietUpdates << " of " << updates << " updates allocated nothing";
    EXPECT_GT(quietDraws, draws * 3 / 4) << quietDraws << " of " << draws << " draws allocated nothing";
}

}  // namespace
