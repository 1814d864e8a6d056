#include "eng/audio/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "eng/assets/FileUtils.h"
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

std::unique_ptr<SdlMixerAudioEngine> SdlMixerAudioEngine::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no sound device: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: cannot open the sound device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::unique_ptr<SdlMixerAudioEngine>(new SdlMixerAudioEngine());
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    _music.clear();
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::reportMissing(const std::string& path, const char* error) {
    if (_missing.insert(path).second) log("Audio: cannot load \"%s\": %s", path.c_str(), error);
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
        log("Audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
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

unsigned SdlMixerAudioEngine::playEffect(const std::string& path) {
    Chunk* c = chunk(path);
    if (!c) return 0;
    const int channel = Mix_PlayChannel(-1, c->chunk, 0);
    if (channel < 0) {
        log("Audio: no free channel for \"%s\": %s", path.c_str(), Mix_GetError());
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
