/*
 * Stands between the game and the audio engine and applies the two player switches. Each effect
 * starts through play, which drops it when sound is off or when the same path has already started
 * in this frame. Stopping, holding and preloading pass straight through, whatever the switches
 * say.
 */
#include "ui/GameSound.h"

#include <new>

#include "eng/app/Director.h"
#include "eng/audio/AudioEngine.h"
#include "game/GameControl.h"

GameSound* GameSound::_instance = nullptr;

GameSound* GameSound::getInstance() {
    // If the allocation fails this returns null, and the next call tries again.
    if (!_instance) _instance = new (std::nothrow) GameSound();
    return _instance;
}

namespace {
// A subtle place in the stereo picture, not hard left and right.
constexpr float kWarriorPan = 0.35f;
}  // namespace

// A second copy of an effect started in the same frame would only make that moment louder (two
// cats throwing at once): it is merged into the first.
unsigned GameSound::play(const char* path, float pan) {
    if (!_soundEnable || !path) return 0;
    const unsigned frame = eng::Director::getInstance().getTotalFrames();
    // The set is emptied by the first effect of a new frame, so no per-frame call is needed.
    if (frame != _effectsFrame) {
        _effectsFrame = frame;
        _effectsThisFrame.clear();
    }
    // Only the path is compared, not the side: when both cats start the same sound in one frame,
    // the second gets 0 and the sound stays on the first cat's side.
    if (!_effectsThisFrame.insert(path).second) return 0;
    return eng::AudioEngine::getInstance().playEffect(path, pan);
}

void GameSound::forgetFrameEffects() {
    // If the frame count started over and reached the remembered number again, the old paths would
    // still be in the set and would silence their effects.
    _effectsFrame = 0;
    _effectsThisFrame.clear();
}

unsigned GameSound::playEffect(const char* path) {
    return play(path, 0.0f);
}

void GameSound::stopEffect(unsigned id) {
    eng::AudioEngine::getInstance().stopEffect(id);
}

void GameSound::holdEffect(unsigned id, bool held) {
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    if (held) {
        audio.pauseEffect(id);
    } else {
        audio.resumeEffect(id);
    }
}

void GameSound::playWarriorEffect(WarriorIndex warrior, const char* path) {
    play(path, warrior == WARRIOR_WUSHI ? -kWarriorPan : kWarriorPan);
}

void GameSound::preloadBGM(const char* path) {
    if (path) eng::AudioEngine::getInstance().preloadBackgroundMusic(path);
}

void GameSound::playBGM(const char* path) {
    if (_bmgEnable && path) eng::AudioEngine::getInstance().playBackgroundMusic(path, true);
}

void GameSound::changeBGM(const char* path) {
    playBGM(path);
    // Only the pointer is kept, so the text must outlive its use here, as a string constant does.
    // A null path leaves the playing music alone but gives switchBMGEnable nothing to restart.
    _curBGM = path;
}

void GameSound::stopBGM() {
    eng::AudioEngine::getInstance().stopBackgroundMusic(false);
}

void GameSound::preloadEffect(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) eng::AudioEngine::getInstance().preloadEffect(path);
}

void GameSound::unloadEffect(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) eng::AudioEngine::getInstance().unloadEffect(path);
}

bool GameSound::switchBMGEnable() {
    eng::AudioEngine& audio = eng::AudioEngine::getInstance();
    // Both tests read the switch as it was before this call; it is flipped only afterwards.
    if (_bmgEnable && audio.isBackgroundMusicPlaying()) {
        audio.stopBackgroundMusic(false);
    } else if (!_bmgEnable && !audio.isBackgroundMusicPlaying() && !GameControl::isGameStoped() && _curBGM) {
        audio.playBackgroundMusic(_curBGM, true);
    }
    _bmgEnable = !_bmgEnable;
    return _bmgEnable;
}

bool GameSound::switchSoundEnable() {
    _soundEnable = !_soundEnable;
    return _soundEnable;
}
