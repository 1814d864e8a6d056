#pragma once

#include <map>
#include <string>
#include <vector>

#include "eng/base/Containers.h"
#include "eng/base/Ref.h"

enum CONFIG_TYPE_A {
    CONFIG_TYPE_BASE = 0,
};

// Owns one configuration tree per configuration file and answers kind-strict look-ups by a
// separated key path, with the caller's default for anything that is missing.
class JsonConfReader {
public:
    static JsonConfReader* getInstance();

    bool init();
    void removeAllConfig();
    // Reads and parses the file; on any failure logs a line, keeps the tree it had and returns
    // false, with the reason kept for configProblem.
    bool readConfigToDictionary(const std::string& path, CONFIG_TYPE_A type);
    // Why the last read of that type's file failed, naming the file; empty when it worked.
    std::string configProblem(CONFIG_TYPE_A type) const;
    eng::Dictionary* getDictionaryByType(CONFIG_TYPE_A type);

    std::vector<std::string> split(std::string text, const std::string& pattern) const;

    // The box at the end of the path when it is of kind T (eng::Integer, eng::Float,
    // eng::String or eng::Bool); null otherwise.
    template <class T>
    T* readJsonData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern);

    int getIntegerData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern, int defaultValue);
    float getFloatData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern, float defaultValue);
    std::string getStringData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern,
                              std::string defaultValue);
    bool getBoolData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern, bool defaultValue);

private:
    JsonConfReader() = default;
    eng::Ref* findObject(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern);
    void logLookupFailure(const std::string& path) const;

    std::map<CONFIG_TYPE_A, eng::RefPtr<eng::Dictionary>> _configs;
    std::map<CONFIG_TYPE_A, std::string> _problems;
};

template <class T>
T* JsonConfReader::readJsonData(CONFIG_TYPE_A type, const std::string& path, const std::string& pattern) {
    return dynamic_cast<T*>(findObject(type, path, pattern));
}
