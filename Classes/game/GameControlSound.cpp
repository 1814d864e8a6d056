// GameControl: preloading the music and the sound effects.

#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "ui/GameSound.h"

namespace {

// Every effect the game plays outside the fruit sounds, loaded up front so the first play does not stall.
const char* const kPreloadedEffects[] = {
    "sound/Bow-deflect-explode.mp3",
    "sound/warrior/knifecut-normal.mp3",
    "sound/warrior/niuzai_shot_normal.mp3",
    "sound/warrior/gank.mp3",
    "sound/fruitevent/Throw-fruit.mp3",
    "sound/fruitevent/Throw-bomb.mp3",
    "sound/warrior/gameover.mp3",
    "sound/course/childsteppass.mp3",
    "sound/course/stepspass.mp3",
    "sound/course/coursepass.mp3",
    "sound/fruitevent/noenergy.mp3",
    "sound/fruitevent/gameover_10_sec.mp3",
    "sound/fruitevent/frozen_event.mp3",
    "sound/fruitevent/cut_combo.mp3",
    "sound/fruitevent/double_event.mp3",
    "sound/fruitevent/jet_event.mp3",
    "sound/fruitevent/arcade_over.mp3",
};

}  // namespace

void GameControl::prepareBMGAndEffect() {
    GameSound* sound = GameSound::getInstance();
    sound->preloadBGM("sound/MD_Music_Backgroud.mp3");
    sound->preloadBGM("sound/MD_Music_Logo.mp3");

    std::vector<std::string> effects(std::begin(kPreloadedEffects), std::end(kPreloadedEffects));
    for (WarriorIndex warrior : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
        for (int type = FRUIT_PINEAPPLE; type <= FRUIT_SUPER_BANANA; ++type) {
            effects.push_back(FunnySpriteManger::getFruitSoundPath(warrior, static_cast<FunnySpriteType>(type)));
        }
    }
    sound->preloadEffect(effects);
}
