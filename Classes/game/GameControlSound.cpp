// GameControl: preloading the music and the sound effects.

#include "common/AssetPaths.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "ui/GameSound.h"

// Music is handed over track by track, whereas the effects are first gathered into one list for a
// single call.
void GameControl::prepareBMGAndEffect() {
    GameSound* sound = GameSound::getInstance();
    for (const char* music : asset::kPreloadedMusic) {
        sound->preloadBGM(music);
    }

    std::vector<std::string> effects(std::begin(asset::kPreloadedEffects), std::end(asset::kPreloadedEffects));
    for (WarriorIndex warrior : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
        // The loop relies on the enum values between these two types being contiguous. A fruit
        // type placed outside that range would not be preloaded here.
        for (int type = FRUIT_PINEAPPLE; type <= FRUIT_SUPER_BANANA; ++type) {
            effects.push_back(FunnySpriteManger::getFruitSoundPath(warrior, static_cast<FunnySpriteType>(type)));
        }
    }
    effects.insert(effects.end(), std::begin(asset::kPreloadedMenuSounds), std::end(asset::kPreloadedMenuSounds));
    sound->preloadEffect(effects);
}
