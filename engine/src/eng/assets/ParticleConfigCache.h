#pragma once

#include <map>
#include <memory>
#include <string>

#include "eng/assets/ParticleConfig.h"

namespace eng {

// Parsed particle files by path, so emitters started during play never touch the disk. A file that
// failed once is not read again (and logs only once).
class ParticleConfigCache {
public:
    static ParticleConfigCache& getInstance();
    // Null when the file cannot be read or is malformed.
    std::shared_ptr<const ParticleConfig> load(const std::string& plistFile);
    void clear() { _configs.clear(); }

private:
    ParticleConfigCache() = default;
    std::map<std::string, std::shared_ptr<const ParticleConfig>> _configs;  // null entry: failed
};

}  // namespace eng
