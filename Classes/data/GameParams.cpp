/*
 * Defines the tunable numbers as plain globals and fills them from the JSON configuration. A table
 * ties each global's name, type and address to its key path. readBaseTunables walks that table and
 * hands each row with a path to the readTunable overload for its type, which asks JsonConfReader
 * for the value. Rows without a path keep their current value there. The base configuration has to
 * be loaded into JsonConfReader before the walk, because a lookup that finds nothing stores 0 over
 * the default.
 */
#include "data/GameParams.h"

#include "data/JsonConfReader.h"
#include "eng/base/Log.h"

// These initialisers are constants, so the values are in place before any dynamic initialisation
// runs. A new parameter needs its definition here, its extern in the header and a row in
// tunableParams; without the row the start-up read passes it by.
float fSenderdelay = 2.0f;
float fMinSendInterval = 0.75f;
float fMaxAccelerate = 0.5f;
float fStandardDifficulty = 1.0f;
float fAcceleration = 600.0f;
float fDifficultyUnit = 0.2f;
uint16_t uDifficultyScoreUnit = 30;
float fMaxDifficultyUnit = 4.0f;
float fStopGameDelay = 2.0f;
float fFps = 60.0f;
float fCoursePauseTime = 1.5f;
float fMinDt = 0.03333f;
float fShortDelay = 0.01f;
float fCountDownTime = 3.0f;
float fReactionTime = 0.4f;
uint32_t uMaxDelayTime = 5;
float fAttackLastTime = 0.1f;

float fExcetingIncPerSencond = 15.0f;
float fExcetingDecPerSencond = 60.0f;
float fAminationinterval = 0.1f;
float fMaxExcetingValue = 100.0f;
float fMaxMonstLowValue = 75.0f;
int32_t iMaxComble = 6;
float fAttackRangeWidth = 70.0f;
float fAttackRangeHeight = 100.0f;

uint32_t uHightBgBottom = 75;
uint32_t uMenuItemspace = 8;
uint32_t uDenominatorFruitType = 21;
float fTypeSameProbability = 0.33f;
float fSuperEventLastTime = 5.0f;
float fToMouthDeltaAngleUnit = 72.0f;
uint32_t uSplitFruitSpeedUnit = 50;
uint32_t uAngleUnit = 5;
uint32_t uMaxAngle = 65;
float fNegativeSpeed = 500.0f;
float fVerticalSpeed = 100.0f;
float fTransverseSpeed = 80.0f;
float fBlastSpeed = 100.0f;
float fSpeedUnit = 0.04f;
float fVertical = 1.5f;
float fDistanceUnit = 10.0f;
float fMaxSpeedCoefficient = 2.0f;
float fNegativeAttenuationRate = 0.1f;
float fVerticalAttenuationRate = 0.6f;
float fBlastAttenuationRate = 0.5f;
float fRotationAttenuationRate = 0.5f;
float fruitFlashEffectScale = 1.5f;

int32_t tagBackgroud = 101;
int32_t tagLogo = 102;
int32_t uiTagMinimum = 201;
int32_t tagDialogButtom = 551;
int32_t tagSignInButtom = 552;
int32_t tagAttackMaskClipWushi = 501;
int32_t tagAttackMaskClipNiuzai = 502;
int32_t tagAttackRangeYuan = 503;
uint32_t uTestPubAreaRange = 0;

// From here to fLowExcetingValue the table rows have a null key path, so readBaseTunables leaves
// these defaults alone.
float fSendIntervalOnce = 1.5f;
float fInitDifficulty = 1.0f;
uint32_t uMaxFruitNumOnce = 3;
uint32_t uMinFruitNumOnce = 1;
uint16_t uLowDifficultyScoreUnit = 15;
float fDoubleFruitProbability = 0.1f;
float fRejuvenationFruitbase = 0.05f;
float fRejuvenationFruitIncBase = 4.0f;
uint32_t uModeTimePerRound = 90;
uint32_t uModeReadyTime = 3;
uint32_t uMaxBombNumOnce = 3;
uint32_t uMinBombNumOnce = 1;
uint16_t uScoreBombDescUnit = 30;
uint16_t uScoreFruitDescUnit = 3;
float fMinFrozenTimeScale = 0.5f;
int32_t tagTimeCutDown = 553;
int32_t tagLableTimeModeReady = 554;
float fJetFruitProbability = 0.1f;
float fFrozenFruitProbability = 0.1f;
float fLowExcetingValue = 25.0f;

namespace {

// Splits a key path into its levels: "gameControl/fFps" is key fFps inside group gameControl.
const char* const kSeparator = "/";

// Common path of the integer kinds. The fallback is 0, so a caller cannot tell a missing key from
// a stored 0; only the log line differs.
int readInteger(const char* keyPath) {
    return JsonConfReader::getInstance()->getIntegerData(CONFIG_TYPE_BASE, keyPath, kSeparator, 0);
}

}  // namespace

// With the default 0.75 the result is 0.75. If the key was missing, fMinSendInterval is 0 and the
// result is 0.5. Throw intervals should be bounded through this function and not by reading
// fMinSendInterval directly, which has no floor.
float minSendInterval() {
    constexpr float kSendIntervalFloor = 0.5f;
    return fMinSendInterval > kSendIntervalFloor ? fMinSendInterval : kSendIntervalFloor;
}

// The fallback is 0.0 and not the current value of param, so the old number is lost when the
// lookup fails.
void readTunable(float& param, const char* keyPath) {
    param = JsonConfReader::getInstance()->getFloatData(CONFIG_TYPE_BASE, keyPath, kSeparator, 0.0f);
}

// The conversion is modulo 2^32: -1 in the file becomes 4294967295. Durations go through
// readSeconds when that must not happen.
void readTunable(uint32_t& param, const char* keyPath) {
    param = static_cast<uint32_t>(readInteger(keyPath));
}

// The sign is tested while the value is still an int, since after the cast a negative number would
// look like a huge positive one. So -5 gives 0 and a log line, while 5 gives 5.
void readSeconds(uint32_t& param, const char* keyPath) {
    const int value = readInteger(keyPath);
    if (value < 0) {
        eng::logWarning("%s is %d; a negative time counts as 0", keyPath, value);
    }
    param = value < 0 ? 0u : static_cast<uint32_t>(value);
}

// Going through uint32_t first makes the mask well defined for negative input as well: 65566 is
// 65536 + 30 and gives 30, and -1 gives 65535.
void readTunable(uint16_t& param, const char* keyPath) {
    param = static_cast<uint16_t>(static_cast<uint32_t>(readInteger(keyPath)) & 0xFFFFu);
}

void readTunable(int32_t& param, const char* keyPath) {
    param = readInteger(keyPath);
}

// The integer kinds are at most 32 bits wide, so a double holds them exactly.
double TunableParam::floatValue() const {
    return isFloat() ? static_cast<double>(*static_cast<const float*>(address)) : static_cast<double>(integerValue());
}

// The 64-bit result has room for both the full uint32_t range and negative int32_t values. The
// address is cast back to the type named by kind, so the two must agree; the row overloads below
// see to that.
int64_t TunableParam::integerValue() const {
    switch (kind) {
    case TunableKind::FLOAT:
        // Drops the fraction, towards zero: 0.75 gives 0 and 1.5 gives 1.
        return static_cast<int64_t>(*static_cast<const float*>(address));
    case TunableKind::U32:
        return *static_cast<const uint32_t*>(address);
    case TunableKind::U16:
        return *static_cast<const uint16_t*>(address);
    case TunableKind::I32:
        return *static_cast<const int32_t*>(address);
    }
    return 0;
}

namespace {

// The type of the variable selects the overload, and with it the kind stored beside its address. A
// non-const reference does not bind to another arithmetic type, so a parameter whose type has no
// overload here fails to compile instead of being read through the wrong type.
TunableParam row(const char* name, float& p, const char* path) { return {name, TunableKind::FLOAT, &p, path}; }
TunableParam row(const char* name, uint32_t& p, const char* path) { return {name, TunableKind::U32, &p, path}; }
TunableParam row(const char* name, uint16_t& p, const char* path) { return {name, TunableKind::U16, &p, path}; }
TunableParam row(const char* name, int32_t& p, const char* path) { return {name, TunableKind::I32, &p, path}; }

// Writes the name once for both the text and the variable: TUNABLE(fFps, "gameControl/fFps")
// becomes row("fFps", fFps, "gameControl/fFps"), so the two cannot drift apart.
#define TUNABLE(name, path) row(#name, name, path)

}  // namespace

const std::vector<TunableParam>& tunableParams() {
    // Built on the first call and shared afterwards. The rows point at globals, which live as long
    // as the process, so the stored addresses stay valid. Changing a parameter's value needs no
    // change to its row.
    static const std::vector<TunableParam> table = {
        TUNABLE(fSenderdelay, "gameControl/fSenderdelay"),
        TUNABLE(fMinSendInterval, "gameControl/fMinSendInterval"),
        TUNABLE(fMaxAccelerate, "gameControl/fMaxAccelerate"),
        TUNABLE(fStandardDifficulty, "gameControl/fStandardDifficulty"),
        TUNABLE(fAcceleration, "gameControl/fAcceleration"),
        TUNABLE(fDifficultyUnit, "gameControl/fDifficultyUnit"),
        TUNABLE(uDifficultyScoreUnit, "gameControl/uDifficultyScoreUnit"),
        TUNABLE(fMaxDifficultyUnit, "gameControl/fMaxDifficultyUnit"),
        TUNABLE(fStopGameDelay, "gameControl/fStopGameDelay"),
        TUNABLE(fFps, "gameControl/fFps"),
        TUNABLE(fCoursePauseTime, "gameControl/fCoursePauseTime"),
        TUNABLE(fMinDt, "gameControl/fMinDt"),
        TUNABLE(fShortDelay, "gameControl/fShortDelay"),
        TUNABLE(fCountDownTime, "gameControl/fCountDownTime"),
        TUNABLE(fReactionTime, "gameControl/fReactionTime"),
        TUNABLE(uMaxDelayTime, "gameControl/uMaxDelayTime"),
        TUNABLE(fAttackLastTime, "gameControl/fAttackLastTime"),

        TUNABLE(fExcetingIncPerSencond, "warriorProperty/fExcetingIncPerSencond"),
        TUNABLE(fExcetingDecPerSencond, "warriorProperty/fExcetingDecPerSencond"),
        TUNABLE(fAminationinterval, "warriorProperty/fAminationinterval"),
        TUNABLE(fMaxExcetingValue, "warriorProperty/fMaxExcetingValue"),
        TUNABLE(fMaxMonstLowValue, "warriorProperty/fMaxMonstLowValue"),
        TUNABLE(iMaxComble, "warriorProperty/iMaxComble"),
        TUNABLE(fAttackRangeWidth, "warriorProperty/fAttackRangeWidth"),
        TUNABLE(fAttackRangeHeight, "warriorProperty/fAttackRangeHeight"),

        TUNABLE(uHightBgBottom, "layerOut/uHightBgBottom"),
        TUNABLE(uMenuItemspace, "layerOut/uMenuItemspace"),
        TUNABLE(uDenominatorFruitType, "fruitSet/uDenominatorFruitType"),
        TUNABLE(fTypeSameProbability, "fruitSet/fTypeSameProbability"),
        TUNABLE(fSuperEventLastTime, "fruitSet/fSuperEventLastTime"),
        TUNABLE(fToMouthDeltaAngleUnit, "fruitAction/fToMouthDeltaAngleUnit"),
        TUNABLE(uSplitFruitSpeedUnit, "fruitAction/uSplitFruitSpeedUnit"),
        TUNABLE(uAngleUnit, "fruitAction/uAngleUnit"),
        TUNABLE(uMaxAngle, "fruitAction/uMaxAngle"),
        TUNABLE(fNegativeSpeed, "fruitAction/fNegativeSpeed"),
        TUNABLE(fVerticalSpeed, "fruitAction/fVerticalSpeed"),
        TUNABLE(fTransverseSpeed, "fruitAction/fTransverseSpeed"),
        TUNABLE(fBlastSpeed, "fruitAction/fBlastSpeed"),
        TUNABLE(fSpeedUnit, "fruitAction/fSpeedUnit"),
        TUNABLE(fVertical, "fruitAction/fVertical"),
        TUNABLE(fDistanceUnit, "fruitAction/fDistanceUnit"),
        TUNABLE(fMaxSpeedCoefficient, "fruitAction/fMaxSpeedCoefficient"),
        TUNABLE(fNegativeAttenuationRate, "fruitAction/fNegativeAttenuationRate"),
        TUNABLE(fVerticalAttenuationRate, "fruitAction/fVerticalAttenuationRate"),
        TUNABLE(fBlastAttenuationRate, "fruitAction/fBlastAttenuationRate"),
        TUNABLE(fRotationAttenuationRate, "fruitAction/fRotationAttenuationRate"),
        TUNABLE(fruitFlashEffectScale, "fruitEffect/fruitFlashEffectScale"),

        TUNABLE(tagBackgroud, "tagManager/tagBackgroud/tagBackgroud"),
        TUNABLE(tagLogo, "tagManager/tagBackgroud/tagLogo"),
        TUNABLE(uiTagMinimum, "tagManager/tagUI/uiTagMinimum"),
        TUNABLE(tagDialogButtom, "tagManager/tagDialog/tagDialogButtom"),
        TUNABLE(tagSignInButtom, "tagManager/tagDialog/tagSignInButtom"),
        TUNABLE(tagAttackMaskClipWushi, "tagManager/tagOther/tagAttackMaskClipWushi"),
        TUNABLE(tagAttackMaskClipNiuzai, "tagManager/tagOther/tagAttackMaskClipNiuzai"),
        TUNABLE(tagAttackRangeYuan, "tagManager/tagOther/tagAttackRangeYuan"),
        TUNABLE(uTestPubAreaRange, "testVariable/uTestPubAreaRange"),

        TUNABLE(fSendIntervalOnce, nullptr),
        TUNABLE(fInitDifficulty, nullptr),
        TUNABLE(uMaxFruitNumOnce, nullptr),
        TUNABLE(uMinFruitNumOnce, nullptr),
        TUNABLE(uLowDifficultyScoreUnit, nullptr),
        TUNABLE(fDoubleFruitProbability, nullptr),
        TUNABLE(fRejuvenationFruitbase, nullptr),
        TUNABLE(fRejuvenationFruitIncBase, nullptr),
        TUNABLE(uModeTimePerRound, nullptr),
        TUNABLE(uModeReadyTime, nullptr),
        TUNABLE(uMaxBombNumOnce, nullptr),
        TUNABLE(uMinBombNumOnce, nullptr),
        TUNABLE(uScoreBombDescUnit, nullptr),
        TUNABLE(uScoreFruitDescUnit, nullptr),
        TUNABLE(fMinFrozenTimeScale, nullptr),
        TUNABLE(tagTimeCutDown, nullptr),
        TUNABLE(tagLableTimeModeReady, nullptr),
        TUNABLE(fJetFruitProbability, nullptr),
        TUNABLE(fFrozenFruitProbability, nullptr),
        TUNABLE(fLowExcetingValue, nullptr),
    };
    return table;
}

#undef TUNABLE

// Can be run again: each run overwrites the parameters that have a path, including values set by
// other code since the last one.
void readBaseTunables() {
    for (const TunableParam& p : tunableParams()) {
        if (!p.baseKeyPath) continue;
        // The address is a void pointer, so the cast in each case restores the real type, and that
        // type in turn picks the readTunable overload. A new TunableKind needs a case here, one in
        // integerValue and a row overload.
        switch (p.kind) {
        case TunableKind::FLOAT:
            readTunable(*static_cast<float*>(p.address), p.baseKeyPath);
            break;
        case TunableKind::U32:
            readTunable(*static_cast<uint32_t*>(p.address), p.baseKeyPath);
            break;
        case TunableKind::U16:
            readTunable(*static_cast<uint16_t*>(p.address), p.baseKeyPath);
            break;
        case TunableKind::I32:
            readTunable(*static_cast<int32_t*>(p.address), p.baseKeyPath);
            break;
        }
    }
}
