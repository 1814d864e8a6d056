#pragma once

#include <set>
#include <string>
#include <vector>

#include "common/GameEnums.h"

// The game's single door to the audio engine: the looping music, the one-shot effects, and the
// player's two switches.
class GameSound {
public:
    static GameSound* getInstance();

    // Centred: menu and event sounds. The id of the playing effect, 0 when nothing plays.
    unsigned playEffect(const char* path);
    // Holds a playing effect where it is, lets it go on, or ends it.
    void holdEffect(unsigned id, bool held);
    void stopEffect(unsigned id);
    // A little to the side of the warrior who caused it: the samurai's left, the cowboy's right.
    void playWarriorEffect(WarriorIndex warrior, const char* path);
    void preloadBGM(const char* path);
    void playBGM(const char* path);
    // Plays the music when music is on, and remembers it either way for switching music on later.
    void changeBGM(const char* path);
    void stopBGM();
    void preloadEffect(const std::vector<std::string>& paths);
    void unloadEffect(const std::vector<std::string>& paths);

    // Set the switch only; nothing starts or stops.
    void setBMGEnable(bool on) { _bmgEnable = on; }
    void setSoundEnable(bool on) { _soundEnable = on; }
    bool getBMGEnable() const { return _bmgEnable; }
    bool getSoundEnable() const { return _soundEnable; }

    // Music off silences it at once; music on restarts the current music unless the game has ended.
    bool switchBMGEnable();
    // Effects already playing go on.
    bool switchSoundEnable();
    // A new process's director counts frames from the start again.
    void forgetFrameEffects();

private:
    GameSound() = default;
    unsigned play(const char* path, float pan);
    static GameSound* _instance;

    bool _bmgEnable = true;
    bool _soundEnable = true;
    const char* _curBGM = nullptr;
    unsigned _effectsFrame = 0;
    std::set<std::string> _effectsThisFrame;  // started in frame _effectsFrame
};
