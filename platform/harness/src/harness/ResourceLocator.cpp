/*
 * Finds the game's resource folder from the place of the running executable; the first candidate
 * that contains the marker file wins.
 */
#include "harness/ResourceLocator.h"

#include <filesystem>

namespace harness {

namespace fs = std::filesystem;

namespace {
// Every complete resource folder has it; a stray "Resources" folder without it is passed over.
const char* const kMarkerFile = "res/config/baseConfig";
}  // namespace

std::string executableDir() {
    std::error_code ec;
    // Linux links this path to the running binary, whatever the working directory. On failure the
    // result is empty, and so is the candidate list.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> builtInResourceCandidates(const std::string& exeDir) {
    if (exeDir.empty()) {
        return {};
    }
    const fs::path dir(exeDir);
    // For /opt/game/bin this gives /opt/game/bin/Resources, then /opt/game/share/melonade.
    return {(dir / "Resources").string(), (dir.parent_path() / "share" / "melonade").string()};
}

std::string findBuiltInResources(const std::string& exeDir) {
    for (const std::string& candidate : builtInResourceCandidates(exeDir)) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(candidate) / kMarkerFile, ec)) {
            return candidate;
        }
    }
    return {};
}

}  // namespace harness
