#include "data/GameArchive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <new>

#include "common/GameStrings.h"
#include "data/KoData.h"
#include "data/SaveFile.h"
#include "eng/assets/FileUtils.h"
#include "eng/assets/FolderLock.h"
#include "eng/base/Log.h"

namespace {

const char* const kLockFileName = "datasv.lock";
// A write holds the lock for milliseconds; a copy that keeps it this long is stuck, and this
// write gives up rather than hang the game.
constexpr std::chrono::milliseconds kLockPatience{3000};

// Why the save folder cannot take the save; empty when it can.
std::string folderProblem(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return "cannot be made";
    if (!S_ISDIR(info.st_mode)) return "is not a folder";
    // Another user's folder could be read or planted by them.
    if (info.st_uid != ::geteuid()) return "belongs to another user";
    if (::access(folder.c_str(), W_OK) != 0) return "is not writable";
    return {};
}

bool isBestScoreKey(const std::string& key) {
    return key == kKeyMaxScore || key == kKeyMaxArcScore || key == kKeyMaxZenScore;
}

bool isNumber(const eng::Value& value) {
    switch (value.getType()) {
    case eng::Value::Type::BYTE:
    case eng::Value::Type::INTEGER:
    case eng::Value::Type::FLOAT:
    case eng::Value::Type::DOUBLE:
        return true;
    default:
        return false;
    }
}

// What the file should hold after this copy's write, given what it holds now: the keys this copy
// changed take its values (a best score only when higher), every other key keeps the file's value,
// which is as new as ours or newer; ours fill what the file lacks.
eng::ValueMap mergedWithFile(eng::ValueMap onFile, const eng::ValueMap& ours, const std::set<std::string>& changed) {
    for (const auto& [key, value] : ours) {
        if (value.isNull()) continue;
        auto stored = onFile.find(key);
        if (stored == onFile.end() || stored->second.isNull()) {
            onFile[key] = value;
        } else if (changed.count(key) != 0) {
            const bool keepsHigher = isBestScoreKey(key) && isNumber(value) && isNumber(stored->second) &&
                                     stored->second.asDouble() > value.asDouble();
            if (!keepsHigher) stored->second = value;
        }
    }
    return onFile;
}

// The file's entries now; false when the file exists but cannot be read. A damaged file counts
// as empty, as at start.
bool readFileValues(const std::string& path, eng::ValueMap& values, SaveDecodeResult& decoded) {
    decoded = decodeSaveFile(path);
    if (decoded.refused) return false;
    if (decoded.ok && !saveValuesFromText(decoded.text, values)) values.clear();
    return true;
}

}  // namespace

GameArchive::GameArchive() : _values(10) {}

GameArchive* GameArchive::getInstance() {
    static GameArchive* instance = new (std::nothrow) GameArchive();
    return instance;
}

void GameArchive::readOnce() {
    if (!_read) readData();
}

void GameArchive::stopSaving(const std::string& reason) {
    _notSaved = reason;
    eng::logWarning("%s: the game goes on without saving", reason.c_str());
}

void GameArchive::readData() {
    _read = true;
    _values.clear();
    _changed.clear();
    _notSaved.clear();
    const std::string path = saveFilePath();
    const std::string folder = eng::FileUtils::getInstance().getWritablePath();
    if (const std::string problem = folderProblem(folder); !problem.empty()) {
        stopSaving("save folder [" + folder + "] " + problem);
    }
    SaveDecodeResult decoded = decodeSaveFile(path);
    if (decoded.refused) {
        stopSaving("save [" + path + "] " + decoded.reason + " and is kept as it is");
        return;
    }
    if (!decoded.ok) {
        // No file is a first launch; a file that does not decode is worth a line before it is replaced.
        if (eng::FileUtils::getInstance().isFileExist(path)) {
            eng::logWarning("save [%s] ignored, settings start from their defaults: %s", path.c_str(),
                            decoded.reason.c_str());
        }
        return;
    }
    eng::ValueMap loaded;
    if (!saveValuesFromText(decoded.text, loaded)) {
        eng::logWarning("save [%s] ignored, settings start from their defaults: its text is not a JSON object", path.c_str());
        return;
    }
    _values = std::move(loaded);
}

bool GameArchive::writeDataToFile() {
    // Never a map that was not read over the file it came from.
    readOnce();
    if (!_notSaved.empty()) return false;
    const std::string path = saveFilePath();
    const eng::FolderLock lock(eng::FileUtils::getInstance().getWritablePath(), kLockFileName, kLockPatience);
    if (lock.state() == eng::FolderLock::State::BUSY) {
        eng::logError("save not written (%s), [%s] kept as it was", lock.reason().c_str(), path.c_str());
        return false;
    }
    if (lock.state() == eng::FolderLock::State::HELD) {
        // Nobody else writes now: what a writer killed mid-write left can go.
        eng::FileUtils::getInstance().removeTemporariesOf(path);
    } else {
        eng::logDebug("save written without a lock: %s", lock.reason().c_str());
    }
    eng::ValueMap onFile;
    SaveDecodeResult decoded;
    if (!readFileValues(path, onFile, decoded)) {
        stopSaving("save [" + path + "] " + decoded.reason + " and is kept as it is");
        return false;
    }
    eng::ValueMap merged = mergedWithFile(std::move(onFile), _values, _changed);
    std::string text = saveTextFromValues(merged);
    KoStatus status = KoStatus::OK;
    KoBuffer bytes = KoData::koEncryptCompressData(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                                   saveFileKey(), &status);
    if (bytes.empty()) {
        eng::logError("save not written (%s), [%s] kept as it was", koStatusText(status), path.c_str());
        return false;
    }
    if (!eng::FileUtils::getInstance().writeDataToFile(bytes, path)) {
        eng::logError("save not written, [%s] kept as it was", path.c_str());
        return false;
    }
    _values = std::move(merged);
    _changed.clear();
    return true;
}

void GameArchive::setValueByKey(const std::string& key, const eng::Value& value) {
    readOnce();
    _values[key] = value;
    _changed.insert(key);
    writeDataToFile();
}

bool GameArchive::setValuesByKey(const eng::ValueMap& values) {
    readOnce();
    for (const auto& [key, value] : values) {
        _values[key] = value;
        _changed.insert(key);
    }
    return writeDataToFile();
}

eng::Value GameArchive::getValueByKey(const std::string& key) {
    readOnce();
    return _values[key];
}

const eng::ValueMap& GameArchive::values() {
    readOnce();
    return _values;
}
