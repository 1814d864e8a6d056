#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "eng/skeleton/Atlas.h"
#include "eng/skeleton/SkeletonData.h"

namespace eng {

// Parsed skeleton and atlas files by path, so effects created on every attack parse their files once.
// A failed file logs one line each time it is asked for and is not kept.
class SkeletonCache {
public:
    static SkeletonCache& getInstance();
    std::shared_ptr<const SkeletonData> skeleton(const std::string& jsonFile, float scale);
    std::shared_ptr<const Atlas> atlas(const std::string& atlasFile);
    void clear();

private:
    SkeletonCache() = default;
    std::map<std::pair<std::string, float>, std::shared_ptr<const SkeletonData>> _skeletons;
    std::map<std::string, std::shared_ptr<const Atlas>> _atlases;
};

}  // namespace eng
