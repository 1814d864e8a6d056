#pragma once

#include <string>

namespace harness {

struct SaveDump {
    bool ok = false;
    std::string text;   // the save's JSON text when ok
    std::string error;  // one line naming the file and why it cannot be read otherwise
};

// Decodes the save file at `path` without touching it or anything else on disk.
SaveDump readSaveDump(const std::string& path);

}  // namespace harness
