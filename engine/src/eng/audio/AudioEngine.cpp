#include "eng/audio/AudioEngine.h"

#include "eng/audio/RecordingAudioEngine.h"

namespace eng {

namespace {
std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}
}  // namespace

AudioEngine& AudioEngine::getInstance() {
    auto& engine = installed();
    if (!engine) engine = std::make_unique<RecordingAudioEngine>();
    return *engine;
}

// Installing nothing goes back to a fresh recording engine on the next getInstance().
void AudioEngine::install(std::unique_ptr<AudioEngine> engine) {
    installed() = std::move(engine);
}

}  // namespace eng
