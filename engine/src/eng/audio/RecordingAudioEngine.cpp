/*
 * Writes down audio requests with the Director's total time and passes them on to a player if
 * there is one. Without a player it stands in for one, handing out effect ids and remembering
 * whether music was started. Plays and stops go to _calls, while pauses, resumes and stops of
 * single effects go to _holds.
 */
#include "eng/audio/RecordingAudioEngine.h"

#include "eng/app/Director.h"

namespace eng {

RecordingAudioEngine::RecordingAudioEngine(std::unique_ptr<AudioEngine> player) : _player(std::move(player)) {}

void RecordingAudioEngine::setKeepCalls(bool keep) {
    _keepCalls = keep;
    if (!keep) {
        // Swapping with an empty vector gives the memory back, which clear() would not do. The
        // preloads are left as they are.
        std::vector<Call>().swap(_calls);
        std::vector<Hold>().swap(_holds);
    }
}

void RecordingAudioEngine::record(Channel channel, const char* kind, const std::string& path, float pan, unsigned id) {
    if (!_keepCalls) return;
    _calls.push_back(Call{Director::getInstance().getTotalTime(), channel, kind, path, pan, id});
}

void RecordingAudioEngine::hold(unsigned id, Hold::Kind kind) {
    // Id 0 stands for an effect that did not start, so there is nothing to note.
    if (!_keepCalls || id == 0) return;
    _holds.push_back(Hold{Director::getInstance().getTotalTime(), id, kind});
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
    // Noted directly rather than through record(), so preloads are kept even when _keepCalls is
    // off.
    _preloads.push_back(Call{Director::getInstance().getTotalTime(), Channel::MUSIC, "preload", path});
    if (_player) _player->preloadBackgroundMusic(path);
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record(Channel::MUSIC, "play", path);
    _musicPlaying = true;
    if (_player) _player->playBackgroundMusic(path, loop);
}

void RecordingAudioEngine::stopBackgroundMusic(bool releaseData) {
    record(Channel::MUSIC, "stop", std::string());
    _musicPlaying = false;
    if (_player) _player->stopBackgroundMusic(releaseData);
}

// Without a player a looping music plays until stopped; a player knows better (a missing file).
bool RecordingAudioEngine::isBackgroundMusicPlaying() const {
    return _player ? _player->isBackgroundMusicPlaying() : _musicPlaying;
}

void RecordingAudioEngine::preloadEffect(const std::string& path) {
    _preloads.push_back(Call{Director::getInstance().getTotalTime(), Channel::EFFECT, "preload", path});
    if (_player) _player->preloadEffect(path);
}

unsigned RecordingAudioEngine::playEffect(const std::string& path, float pan) {
    // The player goes first because the record needs its id. Without one, ids count up by one, so
    // a caller can still pause or stop by id.
    const unsigned id = _player ? _player->playEffect(path, pan) : ++_nextEffectId;
    record(Channel::EFFECT, "play", path, pan, id);
    return id;
}

void RecordingAudioEngine::pauseEffect(unsigned id) {
    hold(id, Hold::Kind::PAUSE);
    if (_player) _player->pauseEffect(id);
}

void RecordingAudioEngine::resumeEffect(unsigned id) {
    hold(id, Hold::Kind::RESUME);
    if (_player) _player->resumeEffect(id);
}

void RecordingAudioEngine::stopEffect(unsigned id) {
    hold(id, Hold::Kind::STOP);
    if (_player) _player->stopEffect(id);
}

void RecordingAudioEngine::unloadEffect(const std::string& path) {
    if (_player) _player->unloadEffect(path);
}

void RecordingAudioEngine::musicArrived(const std::string& path, bool ok) {
    if (_player) _player->musicArrived(path, ok);
}

}  // namespace eng
