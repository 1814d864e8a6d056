/*
 * Adds looping stereo music into a float buffer, fading each voice by one step per frame. Starting
 * a loop turns the older voices towards silence, which makes a cross-fade.
 */
#include "eng/audio/MusicMixer.h"

#include <algorithm>

namespace eng {

MusicMixer::MusicMixer(int rate, float gain, float fadeSeconds)
    : _gain(gain), _step(1.0f / std::max(1.0f, fadeSeconds * static_cast<float>(rate))) {}

void MusicMixer::play(std::shared_ptr<const MusicLoop> loop) {
    stop();
    // A null or empty loop only fades out what plays; mix() relies on every voice having at least
    // one frame.
    if (loop && loop->frames() > 0) _voices.push_back(Voice{std::move(loop), 0, 0.0f, _step});
}

void MusicMixer::stop() {
    for (Voice& voice : _voices) voice.step = -_step;
}

bool MusicMixer::playing() const {
    // The newest voice is last, and a voice fading out no longer counts.
    return !_voices.empty() && _voices.back().step > 0;
}

void MusicMixer::mix(float* out, std::size_t frames) {
    constexpr float kScale = 1.0f / 32768.0f;
    for (Voice& voice : _voices) {
        const std::int16_t* s = voice.loop->samples.data();
        const std::size_t length = voice.loop->frames();
        // A level below zero marks a finished voice, erased after the loop.
        for (std::size_t f = 0; f < frames && voice.level >= 0; ++f) {
            voice.level = std::min(1.0f, voice.level + voice.step);
            const float gain = std::max(0.0f, voice.level) * _gain * kScale;
            out[2 * f] += s[2 * voice.at] * gain;
            out[2 * f + 1] += s[2 * voice.at + 1] * gain;
            if (++voice.at == length) voice.at = 0;
        }
    }
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.level < 0; }),
                  _voices.end());
}

}  // namespace eng
