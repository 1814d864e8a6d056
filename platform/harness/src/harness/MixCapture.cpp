#include "harness/MixCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>

#include "eng/assets/FileUtils.h"
#include "eng/audio/Limiter.h"
#include "eng/audio/MixLevels.h"
#include "eng/audio/MusicMixer.h"
#include "eng/audio/SoundDecoder.h"
#include "eng/base/Log.h"

namespace harness {

namespace {

using Call = eng::RecordingAudioEngine::Call;
using Channel = eng::RecordingAudioEngine::Channel;
using eng::MixLevels;

constexpr std::size_t kEffectChannels = 16;  // as many as the sound card's mixer allocates

class Sounds {
public:
    explicit Sounds(const eng::SoundDecoder& decoder) : _decoder(decoder) {}
    // Null for a file that cannot be found or decoded (logged once, as the game's mixer does).
    const eng::Pcm* get(const std::string& path) {
        auto it = _cache.find(path);
        if (it != _cache.end()) return it->second.frames() ? &it->second : nullptr;
        eng::Pcm& pcm = _cache[path];
        std::string error = "no such file";
        const std::string full = eng::FileUtils::getInstance().fullPathForFilename(path);
        if (full.empty() || !_decoder.decode(full, pcm, error)) {
            pcm.samples.clear();
            eng::logError("Mix: cannot load \"%s\": %s", path.c_str(), error.c_str());
            return nullptr;
        }
        return &pcm;
    }

private:
    const eng::SoundDecoder& _decoder;
    std::map<std::string, eng::Pcm> _cache;
};

std::size_t frameAt(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * MixLevels::kRate); }

void addEffect(std::vector<float>& bus, const eng::Pcm& pcm, std::size_t start, float pan) {
    const eng::PanGains gains = eng::panGains(pan);
    const float left = gains.left * MixLevels::kEffectGain, right = gains.right * MixLevels::kEffectGain;
    const std::size_t frames = std::min(pcm.frames(), bus.size() / 2 - std::min(start, bus.size() / 2));
    for (std::size_t f = 0; f < frames; ++f) {
        bus[(start + f) * 2] += pcm.samples[f * 2] * left;
        bus[(start + f) * 2 + 1] += pcm.samples[f * 2 + 1] * right;
    }
}

// The loop as the sound card's mixer holds it: 16-bit.
std::shared_ptr<const eng::MusicLoop> asLoop(const eng::Pcm& pcm) {
    auto loop = std::make_shared<eng::MusicLoop>();
    loop->samples.reserve(pcm.samples.size());
    for (float v : pcm.samples) {
        loop->samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    }
    return loop;
}

}  // namespace

bool mixRecordedRun(const std::vector<Call>& calls, double seconds, MixedRun& out, std::string& error) {
    const auto decoder = eng::SoundDecoder::open(error);
    if (!decoder) return false;
    Sounds sounds(*decoder);
    const std::size_t frames = frameAt(seconds);
    out = MixedRun();
    out.samples.assign(frames * 2, 0.0f);

    out.music.assign(frames * 2, 0.0f);
    std::vector<std::size_t> busyUntil;  // end frame of each effect still playing
    std::map<std::string, std::shared_ptr<const eng::MusicLoop>> loops;
    eng::MusicMixer music(MixLevels::kRate, MixLevels::kMusicGain, MixLevels::kMusicFadeSeconds);
    std::size_t musicAt = 0;
    const auto musicUntil = [&](std::size_t end) {
        end = std::min(end, frames);
        if (end > musicAt) music.mix(out.music.data() + 2 * musicAt, end - musicAt);
        musicAt = std::max(musicAt, end);
    };
    for (const Call& call : calls) {
        const std::size_t at = frameAt(call.time);
        if (call.channel == Channel::MUSIC) {
            musicUntil(at);
            if (call.kind != "play") {
                music.stop();
                continue;
            }
            auto& loop = loops[call.path];
            if (!loop) {
                const eng::Pcm* pcm = sounds.get(call.path);
                if (pcm) loop = asLoop(*pcm);
            }
            if (loop) music.play(loop);
            continue;
        }
        const eng::Pcm* effect = sounds.get(call.path);
        if (!effect) continue;
        busyUntil.erase(std::remove_if(busyUntil.begin(), busyUntil.end(), [at](std::size_t end) { return end <= at; }),
                        busyUntil.end());
        if (busyUntil.size() == kEffectChannels) {
            ++out.dropped;
            continue;
        }
        busyUntil.push_back(at + effect->frames());
        addEffect(out.samples, *effect, at, call.pan);
    }
    musicUntil(frames);
    for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] += out.music[i];

    // The mixer sums into 16-bit samples: whatever passes full scale is cut off there.
    for (float& v : out.samples) {
        if (std::fabs(v) > 1.0f) {
            ++out.clipped;
            v = std::copysign(1.0f, v);
        }
    }
    eng::Limiter limiter(MixLevels::kRate, MixLevels::kLimiterCeiling, MixLevels::kLimiterReleaseSeconds);
    limiter.process(out.samples.data(), frames);
    return true;
}

bool writeMixWav(const MixedRun& mix, const std::string& path, std::string& error) {
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(mix.samples.size() * 2);
    file.write("RIFF", 4);
    u32(36 + bytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(MixLevels::kRate);
    u32(MixLevels::kRate * 4);
    u16(4);
    u16(16);
    file.write("data", 4);
    u32(bytes);
    for (float v : mix.samples) {
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    }
    if (!file.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace harness
