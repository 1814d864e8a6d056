#include "common/GameStrings.h"

const char* const kKeyIsFirstRun = "IsFirstRun";
const char* const kKeyMaxScore = "MaxScore";
const char* const kKeyMaxArcScore = "MaxArcScore";
const char* const kKeyMaxZenScore = "MaxZenScore";
const char* const kKeySoundEnable = "SoundEnable";
const char* const kKeyMusicEnable = "MusicEnable";

const char* const kAnimAttack1 = "attack1";
const char* const kAnimAttack2 = "attack2";
const char* const kAnimStand = "stand";
const char* const kAnimBruise1 = "bruise1";
const char* const kAnimBruise2 = "bruise2";
const char* const kSkinDead = "1";
