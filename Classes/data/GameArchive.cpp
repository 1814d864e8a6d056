/*
 * Keeps the settings as one in-memory map with an encrypted, compressed copy on disk. Both the
 * setters and the lookups go through readOnce first, so the file is decoded at most once unless
 * readData is called directly. A setter changes the map and then rewrites the whole file from it.
 */
#include "data/GameArchive.h"

#include <new>

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"
#include "data/KoData.h"
#include "data/SaveFile.h"

GameArchive::GameArchive() : _values(10) {}

GameArchive* GameArchive::getInstance() {
    static GameArchive* instance = new (std::nothrow) GameArchive();
    return instance;
}

void GameArchive::readOnce() {
    if (!_read) readData();
}

void GameArchive::readData() {
    // Set before decoding, so a failed read counts as done too: later calls work on the empty map
    // and do not try the file again.
    _read = true;
    _values.clear();
    const std::string path = saveFilePath();
    SaveDecodeResult decoded = decodeSaveFile(path);
    if (!decoded.ok) {
        // No file is a first launch; a file that does not decode is worth a line before it is replaced.
        if (eng::FileUtils::getInstance().isFileExist(path)) {
            eng::logWarning("save [%s] ignored, settings start from their defaults: %s", path.c_str(),
                            decoded.reason.c_str());
        }
        return;
    }
    // Parsed into a local map first, so text that is rejected leaves nothing half-loaded in
    // _values.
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
    std::string text = saveTextFromValues(_values);
    KoStatus status = KoStatus::OK;
    KoBuffer bytes = KoData::koEncryptCompressData(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                                   saveFileKey(), &status);
    const std::string path = saveFilePath();
    // An empty buffer means the encoding failed; leaving here, before the write, is what keeps the
    // previous file.
    if (bytes.empty()) {
        eng::logError("save not written (%s), [%s] kept as it was", koStatusText(status), path.c_str());
        return false;
    }
    if (!eng::FileUtils::getInstance().writeDataToFile(bytes, path)) {
        eng::logError("save not written, [%s] kept as it was", path.c_str());
        return false;
    }
    return true;
}

// The result of the write is dropped: when it fails, the new value still holds in memory and goes
// out with the next successful write.
void GameArchive::setValueByKey(const std::string& key, const eng::Value& value) {
    readOnce();
    _values[key] = value;
    writeDataToFile();
}

bool GameArchive::setValuesByKey(const eng::ValueMap& values) {
    readOnce();
    for (const auto& [key, value] : values) _values[key] = value;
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
