#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/audio/MixLevels.h"

namespace eng {

// Decoded sound: interleaved stereo float samples at `rate` frames per second.
struct Pcm {
    int rate = 0;
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

// Decodes sound files with SDL_mixer, the library the game plays them with, into the float
// stereo format of the mix. Needs no sound card: it opens SDL_mixer on SDL's dummy driver, so it
// is for tools, tests and headless runs, never beside the game's own open mixer.
class SoundDecoder {
public:
    static constexpr int kRate = MixLevels::kRate;
    // Null (and one line in `error`) when SDL_mixer cannot be opened.
    static std::unique_ptr<SoundDecoder> open(std::string& error);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // False with SDL_mixer's reason in `error` when the file cannot be decoded.
    bool decode(const std::string& fullPath, Pcm& out, std::string& error) const;

private:
    SoundDecoder() = default;
};

}  // namespace eng
