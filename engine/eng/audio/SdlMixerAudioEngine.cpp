/*
 * Plays one background track and short effects through SDL_mixer, loading each sound on first use
 * and keeping it in a map by path. open() brings up the device and returns null when there is
 * none; the destructor takes everything down in reverse. Preload and play calls go through the
 * same lookups, so a preloaded sound is not loaded again when it is played.
 */
#include "eng/audio/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"

namespace eng {

// Copying is deleted so that each handle has one owner and is freed once, when its map entry goes.
struct SdlMixerAudioEngine::Music {
    explicit Music(Mix_Music* m) : music(m) {}
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    ~Music() { Mix_FreeMusic(music); }
    Mix_Music* music;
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
        logWarning("Audio: no sound device: %s", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // A buffer of 1024 sample frames at 44100 Hz holds about 23 ms of sound, which adds to the
    // delay before an effect is heard.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("Audio: cannot open the sound device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // At most 16 effects sound at once; playEffect returns 0 while all channels are busy.
    Mix_AllocateChannels(16);
    return std::unique_ptr<SdlMixerAudioEngine>(new SdlMixerAudioEngine());
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    // The sounds must be freed while the mixer is still open. Left to the members' own
    // destructors, they would go only after Mix_CloseAudio.
    _music.clear();
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::reportMissing(const std::string& path, const char* error) {
    // insert() reports true only for a new path, so a sound asked for again and again is logged
    // once.
    if (_missing.insert(path).second) logError("Audio: cannot load \"%s\": %s", path.c_str(), error);
}

SdlMixerAudioEngine::Music* SdlMixerAudioEngine::music(const std::string& path) {
    auto it = _music.find(path);
    if (it != _music.end()) return it->second.get();
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        reportMissing(path, "no such file");
        return nullptr;
    }
    Mix_Music* loaded = Mix_LoadMUS(full.c_str());
    if (!loaded) {
        reportMissing(path, Mix_GetError());
        return nullptr;
    }
    // Only successful loads are stored: a failed path is looked up again on the next call. The map
    // keeps ownership, and the pointer is good until the entry is erased.
    return _music.emplace(path, std::make_unique<Music>(loaded)).first->second.get();
}

SdlMixerAudioEngine::Chunk* SdlMixerAudioEngine::chunk(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end()) return it->second.get();
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) {
        reportMissing(path, "no such file");
        return nullptr;
    }
    Mix_Chunk* loaded = Mix_LoadWAV(full.c_str());
    if (!loaded) {
        reportMissing(path, Mix_GetError());
        return nullptr;
    }
    return _chunks.emplace(path, std::make_unique<Chunk>(loaded)).first->second.get();
}

void SdlMixerAudioEngine::preloadBackgroundMusic(const std::string& path) { music(path); }

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Music* m = music(path);
    // A track that cannot be loaded leaves the current one playing and still recorded as current.
    if (!m) return;
    if (Mix_PlayMusic(m->music, loop ? -1 : 1) != 0) {
        logError("Audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    _currentMusic = path;
}

void SdlMixerAudioEngine::stopBackgroundMusic(bool releaseData) {
    Mix_HaltMusic();
    // A track that has ended by itself is still the current one, so its data can be released here
    // too.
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
        logWarning("Audio: no free channel for \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    // Channels count from 0 but 0 means failure here, so channel 0 is returned as 1 and channel 15
    // as 16.
    return static_cast<unsigned>(channel) + 1;
}

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    // Passing -1 only asks for the number of channels. Those holding this sample are halted before
    // it is freed.
    for (int channel = 0, n = Mix_AllocateChannels(-1); channel < n; ++channel) {
        if (Mix_GetChunk(channel) == it->second->chunk) Mix_HaltChannel(channel);
    }
    _chunks.erase(it);
}

}  // namespace eng
