#pragma once

#include <cstdint>
#include <vector>

// The game's tunable numbers. Each starts at its built-in default and is overwritten from
// "res/config/baseConfig" when the first game layer of the process is created; the modes
// overwrite their own subset at every game start (readTunable below).

// gameControl
extern float fSenderdelay;
extern float fMinSendInterval;
// The lower bound of every throw interval: fMinSendInterval, but never below a positive floor, so
// a missing or broken key cannot make a batch every frame.
float minSendInterval();
extern float fMaxAccelerate;
extern float fStandardDifficulty;
extern float fAcceleration;
extern float fDifficultyUnit;
extern uint16_t uDifficultyScoreUnit;
extern float fMaxDifficultyUnit;
extern float fStopGameDelay;
extern float fFps;
extern float fCoursePauseTime;
extern float fMinDt;
extern float fShortDelay;
extern float fCountDownTime;
extern float fReactionTime;
extern uint32_t uMaxDelayTime;
extern float fAttackLastTime;

// warriorProperty
extern float fExcetingIncPerSencond;
extern float fExcetingDecPerSencond;
extern float fAminationinterval;
extern float fMaxExcetingValue;
extern float fMaxMonstLowValue;
extern int32_t iMaxComble;
extern float fAttackRangeWidth;
extern float fAttackRangeHeight;

// layerOut, fruitSet, fruitAction, fruitEffect
extern uint32_t uHightBgBottom;
extern uint32_t uMenuItemspace;
extern uint32_t uDenominatorFruitType;
extern float fTypeSameProbability;
extern float fSuperEventLastTime;
extern float fToMouthDeltaAngleUnit;
extern uint32_t uSplitFruitSpeedUnit;
extern uint32_t uAngleUnit;
extern uint32_t uMaxAngle;
extern float fNegativeSpeed;
extern float fVerticalSpeed;
extern float fTransverseSpeed;
extern float fBlastSpeed;
extern float fSpeedUnit;
extern float fVertical;
extern float fDistanceUnit;
extern float fMaxSpeedCoefficient;
extern float fNegativeAttenuationRate;
extern float fVerticalAttenuationRate;
extern float fBlastAttenuationRate;
extern float fRotationAttenuationRate;
extern float fruitFlashEffectScale;

// tagManager, testVariable
extern int32_t tagBackgroud;
extern int32_t tagLogo;
extern int32_t uiTagMinimum;
extern int32_t tagDialogButtom;
extern int32_t tagSignInButtom;
extern int32_t tagAttackMaskClipWushi;
extern int32_t tagAttackMaskClipNiuzai;
extern int32_t tagAttackRangeYuan;
extern uint32_t uTestPubAreaRange;

// Read by the modes at every game start
extern float fSendIntervalOnce;
extern float fInitDifficulty;
extern uint32_t uMaxFruitNumOnce;
extern uint32_t uMinFruitNumOnce;
extern uint16_t uLowDifficultyScoreUnit;
extern float fDoubleFruitProbability;
extern float fRejuvenationFruitbase;
extern float fRejuvenationFruitIncBase;
extern uint32_t uModeTimePerRound;
extern uint32_t uModeReadyTime;
extern uint32_t uMaxBombNumOnce;
extern uint32_t uMinBombNumOnce;
extern uint16_t uScoreBombDescUnit;
extern uint16_t uScoreFruitDescUnit;
extern float fMinFrozenTimeScale;
extern int32_t tagTimeCutDown;
extern int32_t tagLableTimeModeReady;
extern float fJetFruitProbability;
extern float fFrozenFruitProbability;
extern float fLowExcetingValue;

// Overwrites one parameter from a key path of the base configuration ("group/sub/key"),
// kind-strict: a float needs a JSON real, the others a JSON integer. A missing key or a value of
// the wrong kind gives 0 (and a log line), not the built-in default; a 16-bit parameter keeps
// the low 16 bits, an unsigned one the two's-complement bits of a negative value.
void readTunable(float& param, const char* keyPath);
void readTunable(uint32_t& param, const char* keyPath);
void readTunable(uint16_t& param, const char* keyPath);
void readTunable(int32_t& param, const char* keyPath);
// A duration in whole seconds: a negative value in the file counts as 0 (with a log line) instead
// of wrapping round to billions.
void readSeconds(uint32_t& param, const char* keyPath);

enum class TunableKind { FLOAT, U32, U16, I32 };

// One row of the parameter table.
struct TunableParam {
    const char* name;
    TunableKind kind;
    void* address;
    // Key path of the start-up read; null for the parameters only the modes read.
    const char* baseKeyPath;

    bool isFloat() const { return kind == TunableKind::FLOAT; }
    double floatValue() const;
    int64_t integerValue() const;
};

// Every tunable parameter, the start-up reads first in their reading order.
const std::vector<TunableParam>& tunableParams();

// The start-up read: every row with a base key path, in table order.
void readBaseTunables();
