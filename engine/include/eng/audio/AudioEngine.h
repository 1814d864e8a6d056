#pragma once

#include <memory>
#include <string>

namespace eng {

// The simple audio engine: one looping background music and one-shot effects, by file path
// (resolved through FileUtils). A missing file logs one line and plays nothing.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // Plays once, placed by `pan` from -1 (left) through 0 (centre) to 1 (right). Returns an id for
    // the playing effect (0 when nothing plays).
    virtual unsigned playEffect(const std::string& path, float pan) = 0;
    // Holds a playing effect where it is, lets a held one go on from there, or ends it. An id
    // whose effect has ended, or 0, does nothing.
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void unloadEffect(const std::string& path) = 0;

    // A music file that was on its way (FileUtils::isFileComing) has come, or its download failed:
    // a music asked for meanwhile starts now, fading in. An engine that reads no files has nothing to do.
    virtual void musicArrived(const std::string& path, bool ok) { (void)path, (void)ok; }

    // The installed engine; a recording engine until a backend installs another.
    static AudioEngine& getInstance();
    static void install(std::unique_ptr<AudioEngine> engine);
};

}  // namespace eng
