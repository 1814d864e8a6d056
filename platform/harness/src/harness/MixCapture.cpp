/*
 * Rebuilds the sound of a recorded run offline, from a list of audio calls and a list of holds,
 * into one interleaved stereo buffer. Effects pass through a fixed number of channels and music
 * through a mixer that is advanced up to each music call; the two tracks are then added, clipped
 * and limited. Time only moves forward here, so both lists must be in time order. The finished mix
 * can be written out as a 16-bit WAV file.
 */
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
using Hold = eng::RecordingAudioEngine::Hold;
using Channel = eng::RecordingAudioEngine::Channel;
using eng::MixLevels;

constexpr std::size_t kEffectChannels = 16;  // as many as the sound card's mixer allocates

// Decodes a path once and hands out pointers into its cache. They stay valid as long as this
// object lives, because a std::map does not move its elements when others are added; Playing
// relies on that.
class Sounds {
public:
    explicit Sounds(const eng::SoundDecoder& decoder) : _decoder(decoder) {}
    // Null for a file that cannot be found or decoded (logged once, as the game's mixer does).
    const eng::Pcm* get(const std::string& path) {
        auto it = _cache.find(path);
        // An entry without frames marks an earlier failure, so a missing file is neither searched
        // for nor logged again.
        if (it != _cache.end()) return it->second.frames() ? &it->second : nullptr;
        eng::Pcm& pcm = _cache[path];
        std::string error = "no such file";
        const std::string full = eng::FileUtils::getInstance().fullPathForFilename(path);
        if (full.empty() || !_decoder.decode(full, pcm, error)) {
            // Drops what a failed decode may have left behind, so that the cached entry counts as
            // empty at the next lookup.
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

// Rounds down to a whole frame. Negative times become frame 0, since converting a negative number
// to an unsigned type is undefined.
std::size_t frameAt(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * MixLevels::kRate); }

// An effect on its channel: played from `from` on, `played` frames of it already in the bus
// before that; a held one keeps its channel and waits.
struct Playing {
    unsigned id;
    const eng::Pcm* pcm;
    float pan;
    std::size_t from;
    std::size_t played;
    bool held;
    // An effect of 1000 frames paused after 300 and resumed at frame 5000 has from 5000 and played
    // 300, so it ends at 5700. The result means nothing while the effect is held.
    std::size_t endsAt() const { return from + (pcm->frames() - played); }
};

// Adds `count` frames of the effect from its frame `first` into the bus at `start`.
void addEffect(std::vector<float>& bus, const Playing& p, std::size_t first, std::size_t count, std::size_t start) {
    const eng::PanGains gains = eng::panGains(p.pan);
    const float left = gains.left * MixLevels::kEffectGain, right = gains.right * MixLevels::kEffectGain;
    // Cuts the effect at the end of the bus. With 100 frames in the bus, a start of 90 leaves room
    // for 10; a start of 120 is first lowered to 100, which gives 0 instead of an unsigned
    // wrap-around.
    const std::size_t frames = std::min(count, bus.size() / 2 - std::min(start, bus.size() / 2));
    const std::vector<float>& samples = p.pcm->samples;
    for (std::size_t f = 0; f < frames; ++f) {
        bus[(start + f) * 2] += samples[(first + f) * 2] * left;
        bus[(start + f) * 2 + 1] += samples[(first + f) * 2 + 1] * right;
    }
}

// The effects' channels over the run, in the order things happened.
class EffectChannels {
public:
    explicit EffectChannels(std::vector<float>& bus) : _bus(bus) {}

    // False when every channel is busy and the effect is dropped.
    bool play(unsigned id, const eng::Pcm* pcm, float pan, std::size_t at) {
        // Frees the channels of effects that have ended by now; without this they would still
        // count as busy in the next line.
        finishBy(at);
        if (_playing.size() == kEffectChannels) return false;
        _playing.push_back(Playing{id, pcm, pan, at, 0, false});
        return true;
    }

    // An id that is no longer on a channel, because it ended, was stopped or was dropped, is
    // ignored.
    void hold(unsigned id, Hold::Kind kind, std::size_t at) {
        finishBy(at);
        auto it = std::find_if(_playing.begin(), _playing.end(), [id](const Playing& p) { return p.id == id; });
        if (it == _playing.end()) return;
        if (kind == Hold::Kind::RESUME) {
            // The rest of the effect now starts at this frame. An effect that was not held keeps
            // its start, so a stray resume does not shift it.
            if (it->held) it->from = at;
            it->held = false;
            return;
        }
        if (!it->held) {
            // Mixes only the stretch heard since the last start: an effect started at frame 1000
            // and paused at 1300 adds 300 frames. The subtraction is unsigned and needs holds that
            // come in time order.
            const std::size_t frames = std::min(at - it->from, it->pcm->frames() - it->played);
            addEffect(_bus, *it, it->played, frames, it->from);
            it->played += frames;
        }
        it->held = true;
        // What was heard is already in the bus, so erasing drops the unheard rest and frees the
        // channel.
        if (kind == Hold::Kind::STOP) _playing.erase(it);
    }

    // Everything still playing plays to its end; held effects stay held.
    void finishBy(std::size_t at) {
        for (auto it = _playing.begin(); it != _playing.end();) {
            // Effects that run past this frame are left alone, since a later hold may still cut
            // them short.
            if (!it->held && it->endsAt() <= at) {
                addEffect(_bus, *it, it->played, it->pcm->frames() - it->played, it->from);
                it = _playing.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    std::vector<float>& _bus;
    std::vector<Playing> _playing;
};

// The loop as the sound card's mixer holds it: 16-bit.
std::shared_ptr<const eng::MusicLoop> asLoop(const eng::Pcm& pcm) {
    auto loop = std::make_shared<eng::MusicLoop>();
    loop->samples.reserve(pcm.samples.size());
    for (float v : pcm.samples) {
        // Clamping comes first because a value beyond full scale would not fit into 16 bits: 1.5
        // is stored as 32767.
        loop->samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    }
    return loop;
}

}  // namespace

// Fails only when no decoder can be opened. A sound that cannot be loaded is logged and left out
// of the mix, and the run is still mixed.
bool mixRecordedRun(const std::vector<Call>& calls, const std::vector<Hold>& holds, double seconds, MixedRun& out,
                    std::string& error) {
    const auto decoder = eng::SoundDecoder::open(error);
    if (!decoder) return false;
    Sounds sounds(*decoder);
    const std::size_t frames = frameAt(seconds);
    out = MixedRun();
    out.samples.assign(frames * 2, 0.0f);

    EffectChannels effects(out.samples);
    auto nextHold = holds.begin();
    out.music.assign(frames * 2, 0.0f);
    std::map<std::string, std::shared_ptr<const eng::MusicLoop>> loops;
    eng::MusicMixer music(MixLevels::kRate, MixLevels::kMusicGain, MixLevels::kMusicFadeSeconds);
    std::size_t musicAt = 0;
    // Renders the music from where it stopped up to the given frame, at most to the end of the
    // run. A frame already passed changes nothing.
    const auto musicUntil = [&](std::size_t end) {
        end = std::min(end, frames);
        if (end > musicAt) music.mix(out.music.data() + 2 * musicAt, end - musicAt);
        musicAt = std::max(musicAt, end);
    };
    for (const Call& call : calls) {
        const std::size_t at = frameAt(call.time);
        // Holds at the same time as a call are applied before it, so a stop can free the channel
        // that the new effect needs.
        for (; nextHold != holds.end() && nextHold->time <= call.time; ++nextHold) {
            effects.hold(nextHold->id, nextHold->kind, frameAt(nextHold->time));
        }
        if (call.channel == Channel::MUSIC) {
            // The stretch before this call has to be rendered while the mixer is still in its old
            // state.
            musicUntil(at);
            if (call.kind != "play") {
                music.stop();
                continue;
            }
            // Each path is converted to a loop once and shared from then on. If it cannot be
            // loaded, the pointer stays null and the mixer is left as it is.
            auto& loop = loops[call.path];
            if (!loop) {
                const eng::Pcm* pcm = sounds.get(call.path);
                if (pcm) loop = asLoop(*pcm);
            }
            if (loop) music.play(loop);
            continue;
        }
        const eng::Pcm* effect = sounds.get(call.path);
        // Counts only effects refused for want of a channel, not those whose file could not be
        // loaded.
        if (effect && !effects.play(call.id, effect, call.pan, at)) {
            ++out.dropped;
        }
    }
    for (; nextHold != holds.end(); ++nextHold) {
        effects.hold(nextHold->id, nextHold->kind, frameAt(nextHold->time));
    }
    // Lets everything that is not held play out, cut at the end of the bus. Effects still held
    // keep only what was mixed before their pause.
    effects.finishBy(SIZE_MAX);
    musicUntil(frames);
    // The music track itself is not changed, so out.music stays free of effects, clipping and
    // limiting.
    for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] += out.music[i];

    // The mixer sums into 16-bit samples: whatever passes full scale is cut off there.
    for (float& v : out.samples) {
        if (std::fabs(v) > 1.0f) {
            // Counts single samples, not frames: a frame too loud on both sides adds 2.
            ++out.clipped;
            v = std::copysign(1.0f, v);
        }
    }
    eng::Limiter limiter(MixLevels::kRate, MixLevels::kLimiterCeiling, MixLevels::kLimiterReleaseSeconds);
    // Runs last, so the clip count above describes the sum before any limiting.
    limiter.process(out.samples.data(), frames);
    return true;
}

bool writeMixWav(const MixedRun& mix, const std::string& path, std::string& error) {
    std::ofstream file(path, std::ios::binary);
    // Writes the bytes in memory order, which is the little-endian order WAV wants when the host
    // is little-endian too.
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(mix.samples.size() * 2);
    file.write("RIFF", 4);
    // The size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data header make 36.
    u32(36 + bytes);
    file.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(2);
    u32(MixLevels::kRate);
    // Bytes per second: two channels of two bytes each make 4 per frame.
    u32(MixLevels::kRate * 4);
    u16(4);
    u16(16);
    file.write("data", 4);
    u32(bytes);
    for (float v : mix.samples) {
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    }
    // A stream keeps its error state, so this one test also covers a failed open and every write
    // before it.
    if (!file.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace harness
