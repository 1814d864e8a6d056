#include "eng/audio/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "eng/assets/FileUtils.h"
#include "eng/audio/Limiter.h"
#include "eng/audio/MixLevels.h"
#include "eng/base/Log.h"

namespace eng {

// Music streams from its bytes while it plays, so they live as long as it does.
struct SdlMixerAudioEngine::Music {
    explicit Music(std::vector<unsigned char> b) : bytes(std::move(b)) {}
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    ~Music() {
        if (music) Mix_FreeMusic(music);
    }
    std::vector<unsigned char> bytes;
    Mix_Music* music = nullptr;
};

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
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (_saved < 0) return;
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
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
    std::string reason = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason.empty() ? "unknown error" : reason;
}

// Runs on the audio thread over the mixed output (signed 16-bit stereo, the format opened below).
void limitMix(void* limiter, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    float block[512];
    for (std::size_t at = 0; at < count; at += 512) {
        const std::size_t n = std::min<std::size_t>(512, count - at);
        for (std::size_t i = 0; i < n; ++i) block[i] = samples[at + i] / 32768.0f;
        static_cast<Limiter*>(limiter)->process(block, n / 2);
        for (std::size_t i = 0; i < n; ++i) samples[at + i] = static_cast<std::int16_t>(std::lround(block[i] * 32767.0f));
    }
}

}  // namespace

std::unique_ptr<SdlMixerAudioEngine> SdlMixerAudioEngine::open() {
    const std::string failure = openMixer();
    if (!failure.empty()) {
        logWarning("Sound is off: no sound device (%s)", failure.c_str());
        return nullptr;
    }
    Mix_AllocateChannels(16);
    Mix_Volume(-1, static_cast<int>(MixLevels::kEffectGain * MIX_MAX_VOLUME));
    Mix_VolumeMusic(static_cast<int>(MixLevels::kMusicGain * MIX_MAX_VOLUME));
    std::unique_ptr<SdlMixerAudioEngine> engine(new SdlMixerAudioEngine());
    Mix_SetPostMix(limitMix, engine->_limiter.get());
    return engine;
}

std::string SdlMixerAudioEngine::outputFormat() {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return "not open";
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::to_string(rate) + " Hz, " + std::to_string(channels) + " channels, " +
           std::to_string(SDL_AUDIO_BITSIZE(format)) + "-bit " +
           (SDL_AUDIO_ISFLOAT(format) ? "float" : SDL_AUDIO_ISSIGNED(format) ? "signed" : "unsigned") +
           " (driver " + (driver ? driver : "unknown") + ")";
}

SdlMixerAudioEngine::SdlMixerAudioEngine()
    : _limiter(std::make_unique<Limiter>(MixLevels::kRate, MixLevels::kLimiterCeiling, MixLevels::kLimiterReleaseSeconds)) {}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    _music.clear();
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::reportMissing(const std::string& path, const char* error) {
    if (_missing.insert(path).second) logError("Audio: cannot load \"%s\": %s", path.c_str(), error);
}

// Through the file utilities, which read regular files of a bounded size only.
std::optional<std::vector<unsigned char>> SdlMixerAudioEngine::soundFile(const std::string& path) {
    bool read = false;
    std::vector<unsigned char> bytes = FileUtils::getInstance().getDataFromFile(path, &read);
    if (!read) {
        reportMissing(path, "no such file or not readable");
        return std::nullopt;
    }
    return bytes;
}

SdlMixerAudioEngine::Music* SdlMixerAudioEngine::music(const std::string& path) {
    auto it = _music.find(path);
    if (it != _music.end()) return it->second.get();
    std::optional<std::vector<unsigned char>> bytes = soundFile(path);
    if (!bytes) return nullptr;
    auto loaded = std::make_unique<Music>(std::move(*bytes));
    loaded->music = Mix_LoadMUS_RW(SDL_RWFromConstMem(loaded->bytes.data(), static_cast<int>(loaded->bytes.size())), 1);
    if (!loaded->music) {
        reportMissing(path, Mix_GetError());
        return nullptr;
    }
    return _music.emplace(path, std::move(loaded)).first->second.get();
}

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

void SdlMixerAudioEngine::preloadBackgroundMusic(const std::string& path) { music(path); }

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Music* m = music(path);
    if (!m) return;
    if (Mix_PlayMusic(m->music, loop ? -1 : 1) != 0) {
        logError("Audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    _currentMusic = path;
}

void SdlMixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && !_currentMusic.empty()) _music.erase(_currentMusic);
    _currentMusic.clear();
}

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const { return Mix_PlayingMusic() != 0; }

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
    Mix_SetPanning(channel, static_cast<Uint8>(gains.left * 255 + 0.5f), static_cast<Uint8>(gains.right * 255 + 0.5f));
    if (Mix_PlayChannel(channel, c->chunk, 0) < 0) {
        logError("Audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    return static_cast<unsigned>(channel) + 1;
}

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    for (int channel = 0, n = Mix_AllocateChannels(-1); channel < n; ++channel) {
        if (Mix_GetChunk(channel) == it->second->chunk) Mix_HaltChannel(channel);
    }
    _chunks.erase(it);
}

}  // namespace eng
