/*
 * Converts between the save file and the engine's value map. On the way in, a path is read under a
 * size cap, the bytes are descrambled and inflated by KoData with the key from saveFileKey(), and
 * the resulting text is then parsed into an eng::ValueMap. On the way out only the JSON text is
 * built here; scrambling it is a separate step that must use the same key, or the file cannot be
 * read back. Failures come back as a result with a one-line reason, or as false with a log line.
 */
#include "data/SaveFile.h"

#include <json/json.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "eng/assets/FileUtils.h"
#include "eng/base/JsonText.h"
#include "eng/base/Log.h"
#include "data/JsonDictionaryConverter.h"

const char* const kSaveFileName = "datasv";

std::string saveFilePath() {
    return eng::FileUtils::getInstance().getWritablePath() + kSaveFileName;
}

const char* const kSaveKeySetting = "MELONADE_SAVE_KEY";

// The text must be digits from end to end, so signs, spaces and trailing letters are refused
// before strtoull, which would accept some of them. "0x" alone leaves no digits and fails, and
// "010" is decimal 10 because the base is given explicitly.
std::optional<uint32_t> parseSaveKey(const char* text) {
    if (!text) return std::nullopt;
    const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits(hex ? text + 2 : text);
    const auto isDigit = [hex](char c) {
        return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
    };
    // Sixteen digits fit in 64 bits in either base, so strtoull cannot overflow and the range test
    // sees the true value: 4294967295 passes, 4294967296 does not.
    if (digits.empty() || digits.size() > 16 || !std::all_of(digits.begin(), digits.end(), isDigit)) {
        return std::nullopt;
    }
    const unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

uint32_t saveFileKey() {
    const char* setting = std::getenv(kSaveKeySetting);
    if (!setting) return KoData::kDefaultSaveKey;
    if (std::optional<uint32_t> key = parseSaveKey(setting)) return *key;
    eng::logWarning("%s is not a 32-bit number; the built-in save key is used", kSaveKeySetting);
    return KoData::kDefaultSaveKey;
}

SaveDecodeResult decodeSaveBytes(const KoBuffer& bytes) {
    SaveDecodeResult result;
    if (bytes.empty()) {
        result.reason = "the file is missing or empty";
        return result;
    }
    KoStatus status = KoStatus::OK;
    KoBuffer text = KoData::koDecryptUncompressData(bytes.data(), bytes.size(), saveFileKey(), &status);
    if (text.empty()) {
        // Bytes scrambled with another key look like any other noise.
        result.reason = std::string("not a save of this game, or written with another key (") + koStatusText(status) + ")";
        return result;
    }
    result.ok = true;
    result.text.assign(text.begin(), text.end());
    return result;
}

// A refused read is kept apart from a damaged file so that the caller knows not to overwrite it. A
// read that brings no bytes falls through and ends as missing or empty.
SaveDecodeResult decodeSaveFile(const std::string& path) {
    eng::FileRead read = eng::FileUtils::getInstance().readFile(path, KoData::maxRecordLength());
    if (read.outcome == eng::FileRead::Outcome::REFUSED) {
        SaveDecodeResult result;
        result.refused = true;
        result.reason = "cannot be read (" + read.reason + ")";
        return result;
    }
    if (read.outcome == eng::FileRead::Outcome::TOO_LARGE) {
        SaveDecodeResult result;
        result.reason = "the file is " + read.reason + ", more than any save";
        return result;
    }
    return decodeSaveBytes(read.data);
}

std::string saveTextFromValues(const eng::ValueMap& values) {
    // Starting as an object makes an empty map give {} and not null, which saveValuesFromText
    // relies on.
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
            // The save writer has always named this fixed place in its assertion line.
            eng::logAssert("Invalid type!", "Classes/data/GameArchive", "writeDataToFile", 88);
            break;
        }
    }
    // The classic styled text (three-space indentation); this jsoncpp's toStyledString indents with tabs.
    return Json::StyledWriter().write(root);
}

// On failure the map is left as it was. On success the map is not cleared first, so entries
// already in it can remain.
bool saveValuesFromText(const std::string& text, eng::ValueMap& values) {
    Json::Value root;
    std::string error;
    if (!eng::parseJsonText(text, root, error)) {
        eng::logWarning("config file analyse error:%s", error.c_str());
        return false;
    }
    if (!root.isObject()) {
        eng::logWarning("config file analyse error:%s", "the save text is not a JSON object\n");
        return false;
    }
    JsonDictionaryConverter::parseMemberToValueMap(values, root);
    return true;
}
