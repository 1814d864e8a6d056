#pragma once

// The string table every unit shares.

// Stored settings
extern const char* const kKeyIsFirstRun;    // "IsFirstRun"
extern const char* const kKeyMaxScore;      // "MaxScore"
extern const char* const kKeyMaxArcScore;   // "MaxArcScore"
extern const char* const kKeyMaxZenScore;   // "MaxZenScore"
extern const char* const kKeySoundEnable;   // "SoundEnable"
extern const char* const kKeyMusicEnable;   // "MusicEnable"

// Warrior animations and the skin of the dead warrior
extern const char* const kAnimAttack1;  // "attack1"
extern const char* const kAnimAttack2;  // "attack2"
extern const char* const kAnimStand;    // "stand"
extern const char* const kAnimBruise1;  // "bruise1"
extern const char* const kAnimBruise2;  // "bruise2"
extern const char* const kSkinDead;     // "1"
extern const char* const kSkinDefault;  // "default"

// Tutorial dialogs. The counters' digits sit at fixed indexes (see GameCourse).
extern const char* const kCourseAttackPrompt;   // "Touch the screen to attack\n   attack : 0/3"
extern const char* const kCourseAttackExplain;  // "OK! Touch the screen to continue\n   ATTACK : 3/3"
extern const char* const kCourseAttackFruit;    // "Attack the fruit"
extern const char* const kCourseWellDone;       // "Well done!"
extern const char* const kCourseLeaveFinger;    // "Leave your finger"
extern const char* const kCourseTryAgain;       // "Fail!Try again!"
extern const char* const kCourseNiceAvoid;      // "Nice avoid!"

// Why a game ended, on its result screen
extern const char* const kEndReasonBomb;   // "A bomb!"
extern const char* const kEndReasonLives;  // "Out of lives"
extern const char* const kEndReasonTime;   // "Time up"
