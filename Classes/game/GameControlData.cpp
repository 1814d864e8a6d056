// GameControl: reading the configuration and the stored settings.

#include <cstdlib>
#include <string>

#include "common/GameStrings.h"
#include "data/GameArchive.h"
#include "data/GameParams.h"
#include "data/JsonConfReader.h"
#include "data/JsonDictionaryConverter.h"
#include "data/SaveFile.h"
#include "eng/base/Log.h"
#include "game/GameControl.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"

namespace {

void ignoreStored(const char* key, const char* wanted, const std::string& absent) {
    eng::logWarning("save [%s]: \"%s\" is not %s, ignored: %s is used", saveFilePath().c_str(), key, wanted,
                    absent.c_str());
}

bool storedBool(const char* key, bool absent) {
    eng::Value v = GameArchive::getInstance()->getValueByKey(key);
    if (v.isNull()) return absent;
    // "no" is a string, and a string would read as true.
    if (v.getType() != eng::Value::Type::BOOLEAN) {
        ignoreStored(key, "true or false", absent ? "true" : "false");
        return absent;
    }
    return v.asBool();
}

int32_t storedInt(const char* key, int32_t absent) {
    eng::Value v = GameArchive::getInstance()->getValueByKey(key);
    switch (v.getType()) {
    case eng::Value::Type::NONE:
        return absent;
    case eng::Value::Type::BYTE:
    case eng::Value::Type::INTEGER:
        return v.asInt();
    case eng::Value::Type::FLOAT:
    case eng::Value::Type::DOUBLE:
        // A real such as 1e300 is clamped, not wrapped into a negative best score.
        return JsonDictionaryConverter::clampToInt32(v.asDouble());
    case eng::Value::Type::STRING: {
        // A number written as text is clamped like a number: "99999999999" is no negative score.
        const std::string& text = v.asString();
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (!text.empty() && end == text.c_str() + text.size()) return JsonDictionaryConverter::clampToInt32(number);
        break;
    }
    default:
        break;
    }
    ignoreStored(key, "a number", std::to_string(absent));
    return absent;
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

bool GameControl::loadGameStaticData() {
    return JsonConfReader::getInstance()->readConfigToDictionary("res/config/baseConfig", CONFIG_TYPE_BASE);
}

void GameControl::setStaticData() {
    readBaseTunables();
}
