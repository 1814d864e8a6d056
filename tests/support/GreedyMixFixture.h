#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "harness/MixCapture.h"
#include "support/HeadlessRunFixture.h"

// A greedy minute of one mode, and what it played mixed as the sound card would mix it.
class GreedyMixFixture : public HeadlessRunFixture {
protected:
    static constexpr int kSeconds = 60;

    // `options` comes from headlessOptions(); the mode and the bot are set here.
    void playAndMix(harness::RunOptions options, GameMode mode) {
        options.mode = mode;
        options.bot = harness::BotKind::GREEDY;
        options.settings.push_back(harness::Setting{"IsFirstRun", eng::Value(false)});
        options.seconds = kSeconds;
        startRun(options);
        run->runToEnd();
        const auto* recorder = dynamic_cast<const eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
        ASSERT_NE(recorder, nullptr);
        calls = recorder->calls();
        std::string error;
        ASSERT_TRUE(harness::mixRecordedRun(calls, recorder->holds(), kSeconds, mix, error)) << error;
    }

    std::vector<eng::RecordingAudioEngine::Call> calls;
    harness::MixedRun mix;
};
