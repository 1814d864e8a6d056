#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "eng/audio/AudioEngine.h"

namespace eng {

class Limiter;

// Music and effects played through SDL_mixer, with loaded files cached by path.
class SdlMixerAudioEngine : public AudioEngine {
public:
    // Opens the sound device; null (and a log line) when there is none.
    static std::unique_ptr<SdlMixerAudioEngine> open();
    // What the open device plays, e.g. "44100 Hz, 2 channels, 16-bit signed (driver pulseaudio)".
    static std::string outputFormat();
    ~SdlMixerAudioEngine() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, float pan) override;
    void unloadEffect(const std::string& path) override;

private:
    SdlMixerAudioEngine();
    struct Music;
    struct Chunk;
    Music* music(const std::string& path);
    Chunk* chunk(const std::string& path);
    std::optional<std::vector<unsigned char>> soundFile(const std::string& path);
    // Logs a file that cannot be loaded once, not on every play.
    void reportMissing(const std::string& path, const char* error);

    std::map<std::string, std::unique_ptr<Music>> _music;
    std::map<std::string, std::unique_ptr<Chunk>> _chunks;
    std::set<std::string> _missing;
    std::string _currentMusic;
    std::unique_ptr<Limiter> _limiter;  // on the audio thread, over the mixed output
};

}  // namespace eng
