#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/audio/AudioEngine.h"

namespace eng {

// Keeps a log of every music and effect call, stamped with the director's game time, for run
// reports and tests. On its own it plays nothing and reads no file; given a playing engine, it
// records and then passes each call on.
class RecordingAudioEngine : public AudioEngine {
public:
    enum class Channel { MUSIC, EFFECT };
    struct Call {
        double time = 0;    // Director::getTotalTime() when the call was made
        Channel channel = Channel::EFFECT;
        std::string kind;   // "play" or "stop"; "preload" in preloads()
        std::string path;   // empty for a music stop
        float pan = 0;      // an effect's place, -1 left to 1 right
        unsigned id = 0;    // a played effect's id
    };
    // A playing effect paused, resumed or stopped.
    struct Hold {
        enum class Kind { PAUSE, RESUME, STOP };
        double time = 0;
        unsigned id = 0;
        Kind kind = Kind::PAUSE;
    };

    explicit RecordingAudioEngine(std::unique_ptr<AudioEngine> player = nullptr);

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

    // Plays and stops; preloads are kept apart, they make no sound.
    const std::vector<Call>& calls() const { return _calls; }
    // Whether plays and stops are kept in calls() (they are at first). A run that reads none of
    // them turns this off, so a long session does not hold every sound it ever played.
    void setKeepCalls(bool keep);
    const std::vector<Call>& preloads() const { return _preloads; }
    // Pauses, resumes and stops of effects, kept with calls() and apart from them.
    const std::vector<Hold>& holds() const { return _holds; }
    void clearCalls() {
        _calls.clear();
        _preloads.clear();
        _holds.clear();
    }

private:
    void record(Channel channel, const char* kind, const std::string& path, float pan = 0, unsigned id = 0);
    void hold(unsigned id, Hold::Kind kind);

    std::unique_ptr<AudioEngine> _player;
    std::vector<Call> _calls;
    std::vector<Call> _preloads;
    std::vector<Hold> _holds;
    bool _keepCalls = true;
    bool _musicPlaying = false;
    unsigned _nextEffectId = 0;
};

}  // namespace eng
