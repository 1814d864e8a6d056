/*
 * Reads a particle file on first request, turns its map into a config and hands the same read-only
 * object to later callers.
 */
#include "eng/assets/ParticleConfigCache.h"

#include "eng/assets/PlistReader.h"
#include "eng/base/Log.h"

namespace eng {

ParticleConfigCache& ParticleConfigCache::getInstance() {
    static ParticleConfigCache cache;
    return cache;
}

std::shared_ptr<const ParticleConfig> ParticleConfigCache::load(const std::string& plistFile) {
    // The key is the path as given, so two spellings of one file are two entries.
    auto it = _configs.find(plistFile);
    if (it != _configs.end()) return it->second;
    std::shared_ptr<const ParticleConfig> result;
    bool ok = false;
    const ValueMap map = readPlistFile(plistFile, &ok);
    // No message is needed on the other branch, as readPlistFile has logged the failure.
    if (ok) {
        std::string folder;
        const std::size_t slash = plistFile.find_last_of('/');
        // The slash is kept: "fx/fire.plist" gives "fx/".
        if (slash != std::string::npos) folder = plistFile.substr(0, slash + 1);
        auto config = std::make_shared<ParticleConfig>();
        std::string error;
        if (particleConfigFromValueMap(map, folder, config.get(), &error)) {
            result = std::move(config);
        } else {
            logError("ParticleSystem: malformed particle file \"%s\": %s", plistFile.c_str(), error.c_str());
        }
    }
    _configs[plistFile] = result;
    return result;
}

}  // namespace eng
