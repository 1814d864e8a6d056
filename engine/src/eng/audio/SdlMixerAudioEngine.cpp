/*
 * Plays effects on SDL_mixer channels and music through a mixer of its own, hooked into the same
 * output. The main thread loads files, starts sounds and keeps the caches; the audio thread calls
 * mixMusic to fill the stream with music, SDL_mixer adds the effects, and limitMix then holds down
 * the peaks of the sum. _musicLock guards the music mixer, the one part both threads work on once
 * the hooks are set. Music whose file is still on its way is remembered in _awaitedMusic and
 * started by musicArrived.
 */
#include "eng/audio/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "eng/assets/FileUtils.h"
#include "eng/audio/Limiter.h"
#include "eng/audio/MixLevels.h"
#include "eng/base/Log.h"

namespace eng {

// Owns one decoded effect and frees it with the map entry; copying is barred because two owners
// would free it twice.
struct SdlMixerAudioEngine::Chunk {
    explicit Chunk(Mix_Chunk* c) : chunk(c) {}
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    ~Chunk() { Mix_FreeChunk(chunk); }
    Mix_Chunk* chunk;
};

namespace {

// Sound libraries (ALSA above all) write a block of their own errors to stderr when there is no
// sound card; while the device is being opened they are sent to /dev/null, and the reason, if
// any, is logged as one line.
class QuietStderr {
public:
    QuietStderr() : _saved(dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            // Descriptor 2 becomes its own duplicate of /dev/null, so the one just opened can be
            // closed.
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int _saved;
};

// Empty when the mixer is open; otherwise why not.
std::string openMixer() {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MixLevels::kRate, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return std::string();
    // Copied before the shutdown calls, which may change SDL's error text.
    std::string reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason.empty() ? "unknown error" : reason;
}

// Runs on the audio thread over the mixed output (signed 16-bit stereo, the format opened below).
void limitMix(void* limiter, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    // 512 samples are 256 stereo frames; the even size keeps a left and right pair from being
    // split between blocks. A stream of 1200 samples is handled as 512, 512 and 176.
    float block[512];
    for (std::size_t at = 0; at < count; at += 512) {
        const std::size_t n = std::min<std::size_t>(512, count - at);
        for (std::size_t i = 0; i < n; ++i) block[i] = samples[at + i] / 32768.0f;
        static_cast<Limiter*>(limiter)->process(block, n / 2);
        // The samples come in within -1 to 1 and the limiter's gain does not exceed 1, so the
        // rounded result fits 16 bits without a clamp.
        for (std::size_t i = 0; i < n; ++i) samples[at + i] = static_cast<std::int16_t>(std::lround(block[i] * 32767.0f));
    }
}

const char* formatName(Uint16 format) {
    switch (format) {
        case AUDIO_S16LSB:
            return "signed 16-bit little-endian";
        case AUDIO_S16MSB:
            return "signed 16-bit big-endian";
        case AUDIO_F32LSB:
            return "32-bit float little-endian";
        case AUDIO_F32MSB:
            return "32-bit float big-endian";
        case AUDIO_S32LSB:
            return "signed 32-bit little-endian";
        case AUDIO_U8:
            return "unsigned 8-bit";
        default:
            return "an unusual format";
    }
}

}  // namespace

std::unique_ptr<SdlMixerAudioEngine> SdlMixerAudioEngine::open() {
    const std::string failure = openMixer();
    if (!failure.empty()) {
        logWarning("Sound is off: no sound device (%s)", failure.c_str());
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    logInfo("Audio: %s driver, %d Hz, %s, %d channel%s", driver ? driver : "no", rate, formatName(format), channels,
            channels == 1 ? "" : "s");
    // The limiter and the music mixer write 16-bit samples, one or two channels.
    if ((format != AUDIO_S16SYS) || channels < 1 || channels > 2) {
        logWarning("Sound is off: the device opened in a format the mixer cannot write");
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    // Channel -1 sets the volume of all channels allocated so far, so this has to follow the
    // allocation.
    Mix_Volume(-1, static_cast<int>(MixLevels::kEffectGain * MIX_MAX_VOLUME));
    std::unique_ptr<SdlMixerAudioEngine> engine(new SdlMixerAudioEngine(rate, channels));
    // The audio thread may call in as soon as a hook is set, so the engine is complete by now.
    // Both hooks keep plain pointers; moving the unique_ptr to the caller leaves the objects where
    // they are.
    Mix_HookMusic(mixMusic, engine.get());
    Mix_SetPostMix(limitMix, engine->_limiter.get());
    return engine;
}

SdlMixerAudioEngine::SdlMixerAudioEngine(int rate, int channels)
    : _channels(channels),
      _musicMixer(rate, MixLevels::kMusicGain, MixLevels::kMusicFadeSeconds),
      _limiter(std::make_unique<Limiter>(rate, MixLevels::kLimiterCeiling, MixLevels::kLimiterReleaseSeconds)) {}

// On the audio thread, before the effects are mixed in: the stream holds silence.
void SdlMixerAudioEngine::mixMusic(void* data, Uint8* stream, int bytes) {
    auto* engine = static_cast<SdlMixerAudioEngine*>(data);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    // 4096 bytes are 2048 samples: 1024 frames in stereo, 2048 in mono.
    const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(std::int16_t) / engine->_channels;
    std::vector<float>& block = engine->_musicBlock;
    // The mixer adds to what is in the buffer, so it has to start from zero. The vector is kept
    // between calls and allocates only when a larger block is asked for.
    block.assign(2 * frames, 0.0f);
    {
        // Held for the mixing alone; the conversion below touches only the block, which belongs to
        // the audio thread.
        std::lock_guard<std::mutex> lock(engine->_musicLock);
        engine->_musicMixer.mix(block.data(), frames);
    }
    for (std::size_t f = 0; f < frames; ++f) {
        const float l = block[2 * f], r = block[2 * f + 1];
        const auto sample = [](float v) {
            // Two loops in a cross-fade can add up to more than full scale: 1.2 is cut to 1 and
            // becomes 32767 instead of wrapping round.
            return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        };
        if (engine->_channels == 2) {
            out[2 * f] = sample(l);
            out[2 * f + 1] = sample(r);
        } else {
            out[f] = sample(0.5f * (l + r));
        }
    }
}

// The order matters: the hooks go first because they point into this object, then the channels are
// halted, then the sounds are freed, and only after that is the device closed.
SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    _music.clear();
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::reportMissing(const std::string& path, const char* error) {
    // The set takes each path once, so later failures of the same path stay silent even if their
    // reason differs.
    if (_missing.insert(path).second) logError("Audio: cannot load \"%s\": %s", path.c_str(), error);
}

// Through the file utilities, which read regular files of a bounded size only.
std::optional<std::vector<unsigned char>> SdlMixerAudioEngine::soundFile(const std::string& path) {
    // The flag, not the size of the result, tells a failed read from an empty file.
    bool read = false;
    std::vector<unsigned char> bytes = FileUtils::getInstance().getDataFromFile(path, &read);
    if (!read) {
        reportMissing(path, "no such file or not readable");
        return std::nullopt;
    }
    return bytes;
}

// Decoded whole into the device's format: about 7 MB for 40 s, the price of fading and cross-fading.
std::shared_ptr<const MusicLoop> SdlMixerAudioEngine::music(const std::string& path) {
    auto it = _music.find(path);
    if (it != _music.end()) return it->second;
    std::optional<std::vector<unsigned char>> bytes = soundFile(path);
    if (!bytes) return nullptr;
    // SDL reads straight from the vector without copying it, so the bytes have to outlive this
    // call. The final 1 makes SDL_mixer close the reader itself, also on failure.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!chunk) {
        reportMissing(path, Mix_GetError());
        return nullptr;
    }
    auto loop = std::make_shared<MusicLoop>();
    // The chunk is already converted to the device's format, and open() accepts only native 16-bit
    // samples, so this cast holds.
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    const std::size_t count = chunk->alen / sizeof(std::int16_t);
    if (_channels == 2) {
        loop->samples.assign(samples, samples + count);
    } else {
        loop->samples.reserve(2 * count);
        // The music mixer works in stereo, so each mono sample is doubled: 5, 7 becomes 5, 5, 7,
        // 7.
        for (std::size_t i = 0; i < count; ++i) loop->samples.insert(loop->samples.end(), 2, samples[i]);
    }
    // The samples have been copied into the loop by now, so the chunk is no longer needed.
    Mix_FreeChunk(chunk);
    return _music.emplace(path, std::move(loop)).first->second;
}

// Loads on first use and keeps the result. The map stays the owner, so the pointer is good until
// unloadEffect or the destructor drops the entry.
SdlMixerAudioEngine::Chunk* SdlMixerAudioEngine::chunk(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second.get();
    std::optional<std::vector<unsigned char>> bytes = soundFile(path);
    if (!bytes) return nullptr;
    Mix_Chunk* loaded = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!loaded) {
        reportMissing(path, Mix_GetError());
        return nullptr;
    }
    return _chunks.emplace(path, std::make_unique<Chunk>(loaded)).first->second.get();
}

void SdlMixerAudioEngine::preloadBackgroundMusic(const std::string& path) {
    // A file still on its way is skipped without an error; it is decoded when it is played.
    if (!FileUtils::getInstance().isFileComing(path)) music(path);
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!loop) logWarning("Audio: \"%s\" loops: music always does", path.c_str());
    if (FileUtils::getInstance().isFileComing(path)) {
        logDebug("Audio: \"%s\" starts when its file has come", path.c_str());
        // Only the latest request is remembered, and the music already playing goes on meanwhile.
        _awaitedMusic = path;
        return;
    }
    // Reading and decoding happen before the lock is taken, so the audio thread does not wait for
    // them. If they fail, the current music plays on.
    std::shared_ptr<const MusicLoop> m = music(path);
    if (!m) return;
    _awaitedMusic.clear();
    std::lock_guard<std::mutex> lock(_musicLock);
    _musicMixer.play(std::move(m));
    _currentMusic = path;
}

void SdlMixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    // Forgets a music still waited for, so that its late arrival does not start it after the stop.
    _awaitedMusic.clear();
    std::lock_guard<std::mutex> lock(_musicLock);
    _musicMixer.stop();
    // The fading voice shares ownership of the loop, so dropping it from the cache does not cut
    // the fade short.
    if (releaseData && !_currentMusic.empty()) _music.erase(_currentMusic);
    _currentMusic.clear();
}

// A music waiting for its file counts as playing: the game switching music off must stop it.
bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const {
    if (!_awaitedMusic.empty()) return true;
    std::lock_guard<std::mutex> lock(_musicLock);
    return _musicMixer.playing();
}

void SdlMixerAudioEngine::musicArrived(const std::string& path, bool ok) {
    if (!ok) reportMissing(path, "its download failed");
    // Another music may have been asked for since, or none; this arrival then starts nothing.
    if (path != _awaitedMusic) return;
    _awaitedMusic.clear();
    if (!ok) return;
    logInfo("Audio: \"%s\" has come and starts", path.c_str());
    // Goes through the usual path, which checks isFileComing again: the file must no longer be
    // reported as coming, or the music goes back to waiting.
    playBackgroundMusic(path, true);
}

void SdlMixerAudioEngine::preloadEffect(const std::string& path) { chunk(path); }

unsigned SdlMixerAudioEngine::playEffect(const std::string& path, float pan) {
    Chunk* c = chunk(path);
    if (!c) return 0;
    // The channel is panned before it starts, so no part of the effect plays from the wrong place.
    const int channels = Mix_AllocateChannels(-1);
    int channel = 0;
    while (channel < channels && Mix_Playing(channel)) ++channel;
    if (channel == channels) {
        logWarning("Audio: no free channel for \"%s\"", path.c_str());
        return 0;
    }
    const PanGains gains = panGains(pan);
    // Adding 0.5 rounds to the nearest step: a gain of 0.5 gives 127.5 + 0.5, so 128.
    Mix_SetPanning(channel, static_cast<Uint8>(gains.left * 255 + 0.5f), static_cast<Uint8>(gains.right * 255 + 0.5f));
    if (Mix_PlayChannel(channel, c->chunk, 0) < 0) {
        logError("Audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    if (_channelIds.size() < static_cast<std::size_t>(channels)) _channelIds.resize(channels, 0);
    // Overwrites the id of the effect that last used this channel, so a caller still holding the
    // old id cannot pause or stop the new effect.
    _channelIds[channel] = ++_lastEffectId;
    return _lastEffectId;
}

int SdlMixerAudioEngine::channelOf(unsigned id) const {
    // 0 is what playEffect returns on failure and also fills the slots of channels not yet used,
    // so a search for it would match one of those.
    if (id == 0) return -1;
    for (std::size_t channel = 0; channel < _channelIds.size(); ++channel) {
        // SDL_mixer counts a paused channel as playing, so a paused effect is still found and can
        // be resumed.
        if (_channelIds[channel] == id) return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
    }
    return -1;
}

void SdlMixerAudioEngine::pauseEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudioEngine::resumeEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void SdlMixerAudioEngine::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    for (int channel = 0, n = Mix_AllocateChannels(-1); channel < n; ++channel) {
        // Every channel that holds this chunk is halted before the erase below frees its samples.
        // Playing the effect again loads it anew.
        if (Mix_GetChunk(channel) == it->second->chunk) Mix_HaltChannel(channel);
    }
    _chunks.erase(it);
}

}  // namespace eng
