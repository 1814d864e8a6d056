#include "data/SaveFile.h"

#include <json/json.h>

#include "assets/FileUtils.h"
#include "base/Log.h"
#include "data/JsonDictionaryConverter.h"

const char* const kSaveFileName = "datasv";

std::string saveFilePath() {
    return eng::FileUtils::getInstance().getWritablePath() + kSaveFileName;
}

SaveDecodeResult decodeSaveBytes(const KoBuffer& bytes) {
    SaveDecodeResult result;
    if (bytes.empty()) {
        result.reason = "the file is missing or empty";
        return result;
    }
    KoStatus status = KoStatus::OK;
    KoBuffer text = KoData::koDecryptUncompressData(bytes.data(), bytes.size(), KoData::kSaveKey, &status);
    if (text.empty()) {
        result.reason = std::string("undecodable save: ") + koStatusText(status);
        return result;
    }
    result.ok = true;
    result.text.assign(text.begin(), text.end());
    return result;
}

SaveDecodeResult decodeSaveFile(const std::string& path) {
    return decodeSaveBytes(eng::FileUtils::getInstance().getDataFromFile(path));
}

std::string saveTextFromValues(const eng::ValueMap& values) {
    Json::Value root(Json::objectValue);
    for (const auto& [key, value] : values) {
        switch (value.getType()) {
        case eng::Value::Type::NONE:
            break;
        case eng::Value::Type::BYTE:
        case eng::Value::Type::INTEGER:
            root[key] = value.asInt();
            break;
        case eng::Value::Type::FLOAT:
        case eng::Value::Type::DOUBLE:
            root[key] = value.asDouble();
            break;
        case eng::Value::Type::BOOLEAN:
            root[key] = value.asBool();
            break;
        case eng::Value::Type::STRING:
            root[key] = value.asString();
            break;
        default:
            eng::logAssert("Invalid type!", "Classes/data/GameArchive", "writeDataToFile", 88);
            break;
        }
    }
    // The classic styled text (three-space indentation); this jsoncpp's toStyledString indents with tabs.
    return Json::StyledWriter().write(root);
}

bool saveValuesFromText(const std::string& text, eng::ValueMap& values) {
    Json::Reader reader;
    Json::Value root;
    if (!reader.parse(text.data(), text.data() + text.size(), root, true)) {
        eng::log("config file analyse error:%s", reader.getFormattedErrorMessages().c_str());
        return false;
    }
    if (!root.isObject()) {
        eng::log("config file analyse error:%s", "the save text is not a JSON object\n");
        return false;
    }
    JsonDictionaryConverter::parseMemberToValueMap(values, root);
    return true;
}
