#pragma once

#include <string>
#include <vector>

#include "eng/audio/SoundDecoder.h"
#include "harness/SoundLevels.h"

namespace harness {

// One sound file judged: its figures and every rule it breaks.
struct SoundReport {
    std::string name;
    SoundKind kind = SoundKind::EFFECT;
    SoundLevels levels;
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

SoundReport checkSound(const eng::SoundDecoder& decoder, const std::string& fullPath, const std::string& name,
                       SoundKind kind);
// Every file under `resourceRoot`/sound, in name order; the music is the files named "MD_Music_*".
std::vector<SoundReport> checkSoundFolder(const eng::SoundDecoder& decoder, const std::string& resourceRoot);
// The figures of one report on one line, then its problems.
std::string describeSound(const SoundReport& report);

}  // namespace harness
