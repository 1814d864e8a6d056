#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// One decoded music loop: interleaved 16-bit stereo.
struct MusicLoop {
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

// The background music's own mixer: a loop plays on and on, a new one cross-fades from it and a
// stop fades it out, gain moving sample by sample so that no change is a step. The sound card
// runs it on its audio thread (under the caller's lock) and the software mix of a recorded run
// runs the same one.
class MusicMixer {
public:
    MusicMixer(int rate, float gain, float fadeSeconds);
    // From the loop's start, fading in while whatever played before fades out.
    void play(std::shared_ptr<const MusicLoop> loop);
    void stop();
    // A loop is playing and not on its way out.
    bool playing() const;
    // Adds the next `frames` frames of music to interleaved stereo `out`.
    void mix(float* out, std::size_t frames);

private:
    struct Voice {
        std::shared_ptr<const MusicLoop> loop;
        std::size_t at = 0;
        float level = 0;
        float step = 0;  // per frame: up while fading in, down while fading out
    };
    float _gain;
    float _step;
    std::vector<Voice> _voices;  // the one playing last, those fading out before it
};

}  // namespace eng
