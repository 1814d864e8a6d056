// GameControl: reading the configuration and the stored settings.

#include "common/GameStrings.h"
#include "data/GameArchive.h"
#include "data/GameParams.h"
#include "data/JsonConfReader.h"
#include "data/JsonDictionaryConverter.h"
#include "game/GameControl.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"

namespace {

bool storedBool(const char* key, bool absent) {
    eng::Value v = GameArchive::getInstance()->getValueByKey(key);
    return v.isNull() ? absent : v.asBool();
}

int32_t storedInt(const char* key, int32_t absent) {
    eng::Value v = GameArchive::getInstance()->getValueByKey(key);
    if (v.isNull()) return absent;
    // A real such as 1e300 is clamped, not wrapped into a negative best score.
    const bool real = v.getType() == eng::Value::Type::DOUBLE || v.getType() == eng::Value::Type::FLOAT;
    return real ? JsonDictionaryConverter::clampToInt32(v.asDouble()) : v.asInt();
}

}  // namespace

void GameControl::loadDynamicData() {
    _isFirstRun = storedBool(kKeyIsFirstRun, true);
    _max_score = storedInt(kKeyMaxScore, 0);
    _max_arcade_score = storedInt(kKeyMaxArcScore, 0);
    _max_zen_score = storedInt(kKeyMaxZenScore, 0);
    // The sound and music buttons do not exist yet; the menu builder draws them from GameSound.
    GameSound::getInstance()->setSoundEnable(storedBool(kKeySoundEnable, true));
    GameSound::getInstance()->setBMGEnable(storedBool(kKeyMusicEnable, true));
    ScoreBoard::loadScoceJavaNames();
}

void GameControl::loadGameStaticData() {
    JsonConfReader::getInstance()->readConfigToDictionary("res/config/baseConfig", CONFIG_TYPE_BASE);
}

void GameControl::setStaticData() {
    readBaseTunables();
}
