#include "eng/audio/RecordingAudioEngine.h"

#include "eng/app/Director.h"

namespace eng {

RecordingAudioEngine::RecordingAudioEngine(std::unique_ptr<AudioEngine> player) : _player(std::move(player)) {}

void RecordingAudioEngine::setKeepCalls(bool keep) {
    _keepCalls = keep;
    if (!keep) std::vector<Call>().swap(_calls);
}

void RecordingAudioEngine::record(Channel channel, const char* kind, const std::string& path, float pan) {
    if (!_keepCalls) return;
    _calls.push_back(Call{Director::getInstance().getTotalTime(), channel, kind, path, pan});
}

void RecordingAudioEngine::preloadBackgroundMusic(const std::string& path) {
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
    record(Channel::EFFECT, "play", path, pan);
    if (_player) return _player->playEffect(path, pan);
    return ++_nextEffectId;
}

void RecordingAudioEngine::unloadEffect(const std::string& path) {
    if (_player) _player->unloadEffect(path);
}

}  // namespace eng
