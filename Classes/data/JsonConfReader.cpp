/*
 * Parses JSON configuration files into trees of boxed values and looks single values up by path. A
 * load goes through file bytes, JSON text and the converter, and the finished tree enters the map
 * only at the end. A look-up splits the path into keys, walks down the tree one dictionary per key
 * and casts the last box to the kind asked for. The typed getters share that walk, so a load for
 * the same type must have succeeded before they can return anything but the default.
 */
#include "data/JsonConfReader.h"

#include <json/json.h>

#include <new>

#include "eng/assets/FileUtils.h"
#include "eng/base/JsonText.h"
#include "eng/base/Log.h"
#include "data/JsonDictionaryConverter.h"

JsonConfReader* JsonConfReader::getInstance() {
    static JsonConfReader* instance = [] {
        JsonConfReader* reader = new (std::nothrow) JsonConfReader();
        if (reader) reader->init();
        return reader;
    }();
    return instance;
}

bool JsonConfReader::init() {
    removeAllConfig();
    return true;
}

void JsonConfReader::removeAllConfig() {
    _configs.clear();
    _problems.clear();
}

bool JsonConfReader::readConfigToDictionary(const std::string& path, CONFIG_TYPE_A type) {
    // Records the reason, logs it and returns false, so each failure exit is a single return. It
    // leaves _configs alone, which is how an earlier tree survives a failed reload.
    const auto refuse = [&](const std::string& why) {
        _problems[type] = "config file [" + path + "] " + why;
        eng::logError("%s, not used", _problems[type].c_str());
        return false;
    };
    std::vector<unsigned char> bytes = eng::FileUtils::getInstance().getDataFromFile(path);
    if (bytes.empty()) {
        eng::logError("config file read error: %ld,[%s]", static_cast<long>(bytes.size()), path.c_str());
        return refuse(eng::FileUtils::getInstance().isFileExist(path) ? "is empty or cannot be read"
                                                                        : "is missing");
    }
    Json::Value root;
    std::string error;
    if (!eng::parseJsonText(std::string(bytes.begin(), bytes.end()), root, error)) {
        eng::logError("config file analyse error:%s", error.c_str());
        return refuse("is not valid JSON");
    }
    // An empty object is refused too, so a file holding just {} cannot replace a loaded tree.
    if (!root.isObject() || root.empty()) return refuse("holds no settings (not a JSON object with members)");
    bytes.clear();
    eng::RefPtr<eng::Dictionary> tree(eng::Dictionary::create());
    JsonDictionaryConverter::parseJsonToDic(tree.get(), root);
    _configs[type] = tree;
    _problems.erase(type);
    return true;
}

// Also empty for a type that was never read, so an empty result alone does not prove that a tree
// is loaded.
std::string JsonConfReader::configProblem(CONFIG_TYPE_A type) const {
    const auto it = _problems.find(type);
    return it == _problems.end() ? std::string() : it->second;
}

eng::Dictionary* JsonConfReader::getDictionaryByType(CONFIG_TYPE_A type) {
    auto it = _configs.find(type);
    if (it == _configs.end()) {
        eng::logWarning("found dictionary for %s failed!", std::to_string(static_cast<int>(type)).c_str());
        return nullptr;
    }
    return it->second.get();
}

std::vector<std::string> JsonConfReader::split(std::string text, const std::string& pattern) const {
    std::vector<std::string> pieces;
    if (pattern.empty() || text.empty()) return pieces;
    // The added separator ends the last piece like the others: "a/b" becomes "a/b/" and gives "a"
    // and "b". Empty pieces are kept, so "a//b" gives "a", "" and "b".
    text += pattern;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t p = text.find(pattern, i);
        if (p == std::string::npos) continue;
        pieces.push_back(text.substr(i, p - i));
        // One short of the next piece, because the loop's ++i adds the last step.
        i = p + pattern.size() - 1;
    }
    return pieces;
}

eng::Ref* JsonConfReader::findObject(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern) {
    eng::Dictionary* current = getDictionaryByType(type);
    eng::Ref* object = nullptr;
    for (const std::string& key : split(path, pattern)) {
        if (!current) return nullptr;
        object = current->objectForKey(key);
        if (!object) return nullptr;
        // Null for a box that is not a dictionary. That is fine on the last key, where the box is
        // returned, but with keys left the next turn ends the look-up with null.
        current = dynamic_cast<eng::Dictionary*>(object);
    }
    return object;
}

void JsonConfReader::logLookupFailure(const std::string& path) const {
    eng::logWarning("get parameter [%s] failed\xA3\xAC check config please!", path.c_str());
}

int JsonConfReader::getIntegerData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern,
                                   int defaultValue) {
    if (eng::Integer* box = readJsonData<eng::Integer>(type, path, pattern)) return box->getValue();
    logLookupFailure(path);
    return defaultValue;
}

float JsonConfReader::getFloatData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern,
                                   float defaultValue) {
    if (eng::Float* box = readJsonData<eng::Float>(type, path, pattern)) return box->getValue();
    logLookupFailure(path);
    return defaultValue;
}

std::string JsonConfReader::getStringData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern,
                                          std::string defaultValue) {
    if (eng::String* box = readJsonData<eng::String>(type, path, pattern)) return box->getString();
    logLookupFailure(path);
    return defaultValue;
}

bool JsonConfReader::getBoolData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern,
                                 bool defaultValue) {
    // The test is on the box, not its value, so a stored false is returned as found and does not
    // fall back to the default.
    if (eng::Bool* box = readJsonData<eng::Bool>(type, path, pattern)) return box->getValue();
    logLookupFailure(path);
    return defaultValue;
}
