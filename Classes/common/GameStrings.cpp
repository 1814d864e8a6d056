/*
 * Gives the shared string constants their one definition each: setting keys, animation and skin
 * names, tutorial dialogs and end reasons. The header must stay included here, because its extern
 * declarations give these const pointers external linkage.
 */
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
const char* const kSkinDefault = "default";

// Counting from 0, the digit before the slash is character 39, and showAttackCount overwrites it
// in a copy, so rewording the text moves it.
const char* const kCourseAttackPrompt = "Touch the screen to attack\n   attack : 0/3";
const char* const kCourseAttackExplain = "OK! Touch the screen to continue\n   ATTACK : 3/3";
const char* const kCourseAttackFruit = "Attack the fruit";
const char* const kCourseWellDone = "Well done!";
const char* const kCourseLeaveFinger = "Leave your finger";
const char* const kCourseTryAgain = "Fail!Try again!";
const char* const kCourseNiceAvoid = "Nice avoid!";

const char* const kEndReasonBomb = "A bomb!";
const char* const kEndReasonLives = "Out of lives";
const char* const kEndReasonTime = "Time up";
