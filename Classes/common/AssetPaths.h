#pragma once

// Every file the game loads, named once: the call sites, the preload code, the contact sheet and
// tools/check_assets.py all read this table. The checker reads it as text, so an entry is either
//   inline constexpr const char* kName = "path";
// or a list, which may span lines and name earlier entries:
//   inline constexpr const char* kName[] = {kOther, "path", ...};
// Paths are relative to the resource folder.

namespace asset {

// Music
inline constexpr const char* kLogoMusic = "sound/MD_Music_Logo.mp3";
inline constexpr const char* kGameMusic = "sound/MD_Music_Backgroud.mp3";

// Sound effects of play
inline constexpr const char* kExplodeSound = "sound/Bow-deflect-explode.mp3";
inline constexpr const char* kKnifeCutSound = "sound/warrior/knifecut-normal.mp3";
inline constexpr const char* kShotSound = "sound/warrior/niuzai_shot_normal.mp3";
inline constexpr const char* kGankSound = "sound/warrior/gank.mp3";
inline constexpr const char* kThrowFruitSound = "sound/fruitevent/Throw-fruit.mp3";
inline constexpr const char* kThrowBombSound = "sound/fruitevent/Throw-bomb.mp3";
inline constexpr const char* kGameOverSound = "sound/warrior/gameover.mp3";
inline constexpr const char* kChildStepPassSound = "sound/course/childsteppass.mp3";
inline constexpr const char* kStepPassSound = "sound/course/stepspass.mp3";
inline constexpr const char* kCoursePassSound = "sound/course/coursepass.mp3";
inline constexpr const char* kNoEnergySound = "sound/fruitevent/noenergy.mp3";
inline constexpr const char* kLastSecondsSound = "sound/fruitevent/gameover_10_sec.mp3";
inline constexpr const char* kFrozenEventSound = "sound/fruitevent/frozen_event.mp3";
inline constexpr const char* kComboSound = "sound/fruitevent/cut_combo.mp3";
inline constexpr const char* kDoubleEventSound = "sound/fruitevent/double_event.mp3";
inline constexpr const char* kJetEventSound = "sound/fruitevent/jet_event.mp3";
inline constexpr const char* kTimedOverSound = "sound/fruitevent/arcade_over.mp3";

// Menu sounds
inline constexpr const char* kGameStartSound = "sound/menu/Game_Start.mp3";
inline constexpr const char* kButtonSound = "sound/menu/button.mp3";
inline constexpr const char* kPauseSound = "sound/menu/Pause.mp3";
inline constexpr const char* kVoiceSound = "sound/menu/voice.mp3";
inline constexpr const char* kMusicSound = "sound/menu/music.mp3";

// The cut sounds: kFruitSoundFolder + warrior name + "/" + the kind's file (kFruitCutSounds, by kind - 1).
inline constexpr const char* kFruitSoundFolder = "sound/fruit/";
inline constexpr const char* kFruitCutSounds[] = {
    "Fruit-Pineapple.mp3", "Fruit-Strawberry.mp3", "Fruit-other.mp3",   "Fruit-Banana.mp3",    "Fruit-Watermelon.mp3",
    "Fruit-Orange.mp3",    "Fruit-other.mp3",      "Fruit-other.mp3",   "Fruit-kiwifruit.mp3", "Fruit-Apple.mp3",
    "Fruit-Plum.mp3",      "Fruit-Apple.mp3",      "Fruit-Coconut.mp3", "Fruit-other.mp3",     "Fruit-other.mp3",
    "Fruit-bomb.mp3",      "Fruit-other.mp3",      "Fruit-other.mp3",   "Fruit-other.mp3",     "Fruit-Banana.mp3",
};

// Loaded when a game layer is created, so that nothing waits for the disk during play: both musics,
// these effects, then every cut sound, then the menu's.
inline constexpr const char* kPreloadedMusic[] = {kGameMusic, kLogoMusic};
inline constexpr const char* kPreloadedEffects[] = {
    kExplodeSound,     kKnifeCutSound,      kShotSound,        kGankSound,       kThrowFruitSound, kThrowBombSound,
    kGameOverSound,    kChildStepPassSound, kStepPassSound,    kCoursePassSound, kNoEnergySound,   kLastSecondsSound,
    kFrozenEventSound, kComboSound,         kDoubleEventSound, kJetEventSound,   kTimedOverSound,
};
inline constexpr const char* kPreloadedMenuSounds[] = {kGameStartSound, kButtonSound, kPauseSound, kVoiceSound,
                                                       kMusicSound};

// Fruit: the sprite-frame files, whose frames are the stem + ".png", + "_1a" / "_1b" for the halves
// and "_2a" to "_2d" for the smash pieces (kFruitStems, by kind - 1; the bomb has only its whole).
inline constexpr const char* kFruitFrameFiles[] = {"fruit/scheme2/fruitscheme2.plist",
                                                   "fruit/scheme2/superfruit.plist"};
inline constexpr const char* kFruitStems[] = {
    "boluo",
    "caomei",
    "huolongguo",
    "xiangjiao",
    "xigua",
    "chengzi",
    "lizi",
    "mangguo",
    "mihoutao",
    "pingguo",
    "putao",
    "qingpingg",
    "yezi",
    "shiliu",
    "taozi",
    "zhadan",
    "huolongguo_super",
    "lizi_super",
    "shiliu_super",
    "xiangjiao_super",
};
// By juice colour code - 1; code 7 means no juice and has no picture.
inline constexpr const char* kJuicePictures[] = {
    "fruit/plash/blue.png",
    "fruit/plash/red.png",
    "fruit/plash/yellow.png",
    "fruit/plash/purple.png",
    "fruit/plash/green.png",
    "fruit/plash/white.png",
    "",
};
// By kind - FRUIT_SUPER_DRAGON; the last is spelled "start".
inline constexpr const char* kSuperStarPictures[] = {
    "fruit/super_star/huolongguo_super_star.png",
    "fruit/super_star/lizi_super_star.png",
    "fruit/super_star/shiliu_super_star.png",
    "fruit/super_star/xiangjiao_super_start.png",
};
inline constexpr const char* kJuiceParticles = "fruit/plash/fruitplash.plist";
inline constexpr const char* kStarParticles = "fruit/super_star/superfruitstar.plist";

// Warriors: skeletons "warrior/<name>/<name>.json" and ".atlas", by WarriorIndex.
inline constexpr const char* kWarriorFolder = "warrior/";
inline constexpr const char* kWarriorNames[] = {"wushi", "niuzai"};

// Effects: skeletons kEffectFolder + name + "/skeleton.json" and ".atlas", by EffctIndex; each plays
// the animation "animation".
inline constexpr const char* kEffectFolder = "specially_effect/";
inline constexpr const char* kEffectNames[] = {"daoguang", "kaiqiang", "baozha1", "baozha2"};

// Super events
inline constexpr const char* kSuperEffectFrames = "specially_effect/superEvent/superEffectSprite.plist";
inline constexpr const char* kFrozenFrame = "texiao_bingdong.png";
inline constexpr const char* kDoubleFrame = "double.png";
inline constexpr const char* kDiscoBallFrame = "disco_ball.png";
inline constexpr const char* kDiscoLightFrame = "disco_light.png";
inline constexpr const char* kSuperEffectFrameNames[] = {kFrozenFrame, kDoubleFrame, kDiscoBallFrame, kDiscoLightFrame};
inline constexpr const char* kJetParticles = "specially_effect/superEvent/bgsprite.plist";
inline constexpr const char* kDoubleParticles = "specially_effect/double_event/doubleevent.plist";
inline constexpr const char* kDoubleTextures[] = {"specially_effect/double_event/texiao_fang.png",
                                                  "specially_effect/double_event/texiao_xin.png",
                                                  "specially_effect/double_event/texiao_yuan.png"};

// Pictures
inline constexpr const char* kBackgroundPicture = "background/concept800.png";
inline constexpr const char* kNewBestPicture = "background/newhigh.png";
inline constexpr const char* kBarFramePicture = "status/power_3.png";
inline constexpr const char* kEnergyBarPictures[] = {"status/power_1.png", "status/power_2.png"};
inline constexpr const char* kMonsterBarPictures[] = {"status/power_1b.png", "status/power_2b.png"};
inline constexpr const char* kLifePicture = "status/xue_1.png";
inline constexpr const char* kLostLifePicture = "status/xue_2.png";
inline constexpr const char* kDialogFrame = "course/kuang_1.png";
inline constexpr const char* kFingerPicture = "course/shouzhi.png";
inline constexpr const char* kTouchMarkPicture = "course/fingertouch.png";
inline constexpr const char* kRingPicture = "course/yuan.png";

// Fonts
inline constexpr const char* kScoreFont = "fonts/160.fnt";
inline constexpr const char* kBigFont = "fonts/70.fnt";
inline constexpr const char* kTextFont = "fonts/text28.fnt";
inline constexpr const char* kCountDownFont = "fonts/digits180.fnt";

// Layouts; the pictures and fonts of their widgets are named in the layouts themselves.
inline constexpr const char* kMainLayout = "UI/MelonadeUi_Main.ExportJson";
inline constexpr const char* kPauseLayout = "UI/MelonadeUi_Pause.ExportJson";

}  // namespace asset
