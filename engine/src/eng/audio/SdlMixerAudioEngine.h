#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "eng/audio/AudioEngine.h"
#include "eng/audio/MusicMixer.h"

namespace eng {

class Limiter;

// Effects played through SDL_mixer and music through our own mixer hooked into it (decoded whole,
// so that it can fade and cross-fade), with loaded files cached by path.
class SdlMixerAudioEngine : public AudioEngine {
public:
    // Opens the sound device; null (and a log line) when there is none.
    static std::unique_ptr<SdlMixerAudioEngine> open();
    ~SdlMixerAudioEngine() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, float pan) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void unloadEffect(const std::string& path) override;
    void musicArrived(const std::string& path, bool ok) override;

private:
    SdlMixerAudioEngine(int rate, int channels);
    struct Chunk;
    static void mixMusic(void* engine, unsigned char* stream, int bytes);
    std::shared_ptr<const MusicLoop> music(const std::string& path);
    Chunk* chunk(const std::string& path);
    std::optional<std::vector<unsigned char>> soundFile(const std::string& path);
    // Logs a file that cannot be loaded once, not on every play.
    void reportMissing(const std::string& path, const char* error);
    // The channel still playing the effect of that id, -1 when it has ended.
    int channelOf(unsigned id) const;

    std::map<std::string, std::shared_ptr<const MusicLoop>> _music;
    std::map<std::string, std::unique_ptr<Chunk>> _chunks;
    std::set<std::string> _missing;
    std::string _currentMusic;
    std::string _awaitedMusic;  // asked for while its file was still coming
    int _channels;
    // The audio thread mixes the music; the main thread starts and stops it.
    mutable std::mutex _musicLock;
    MusicMixer _musicMixer;
    std::vector<float> _musicBlock;
    // The id of the effect each channel was last given: a channel is reused once its effect ends.
    std::vector<unsigned> _channelIds;
    unsigned _lastEffectId = 0;
    std::unique_ptr<Limiter> _limiter;  // on the audio thread, over the mixed output
};

}  // namespace eng
