#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "eng/base/Value.h"
#include "data/KoData.h"

extern const char* const kSaveFileName;  // "datasv"

// Full path of the save file in the engine's writable directory.
std::string saveFilePath();

extern const char* const kSaveKeySetting;  // "MELONADE_SAVE_KEY", an environment setting

// The save file's scrambling start value: the setting when it holds one whole 32-bit number
// (decimal, or hexadecimal after "0x"), else KoData::kDefaultSaveKey. A setting that is no such
// number is ignored with a log line.
uint32_t saveFileKey();
// The key a setting's text names; nothing when the text is not one whole 32-bit number.
std::optional<uint32_t> parseSaveKey(const char* text);

struct SaveDecodeResult {
    bool ok = false;
    // The file is there but cannot be read at all (permissions, not a regular file): unlike a
    // damaged save, it must never be written over.
    bool refused = false;
    std::string text;    // the JSON text when ok
    std::string reason;  // one line saying why not otherwise
};

// Descrambles and inflates a save file's bytes to its text.
SaveDecodeResult decodeSaveBytes(const KoBuffer& bytes);
// The same for a file on disk (the command line's save dump).
SaveDecodeResult decodeSaveFile(const std::string& path);

// The save text of a map: members in ascending key order, one per line, three-space indentation; entries of kind none are left
// out, containers are left out with an "Invalid type!" assertion line.
std::string saveTextFromValues(const eng::ValueMap& values);
// The map of a save text; false (and a log line) when the text is not a JSON object.
bool saveValuesFromText(const std::string& text, eng::ValueMap& values);
