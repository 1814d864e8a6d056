/*
 * Loads skeleton and atlas files on first request and hands out the same parsed object afterwards.
 * Both lookups follow one path: search the map, read the text, parse it, store the result. The
 * results are shared and constant, so many nodes can use one copy.
 */
#include "eng/skeleton/SkeletonCache.h"

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"

namespace eng {

namespace {

bool readText(const std::string& path, std::string* text) {
    bool ok = false;
    std::vector<unsigned char> data = FileUtils::getInstance().getDataFromFile(path, &ok);
    if (!ok) return false;
    text->assign(data.begin(), data.end());
    return true;
}

}  // namespace

SkeletonCache& SkeletonCache::getInstance() {
    static SkeletonCache cache;
    return cache;
}

std::shared_ptr<const SkeletonData> SkeletonCache::skeleton(const std::string& jsonFile, float scale) {
    // The scale is part of the key because parsing multiplies it into the stored lengths, so one
    // file at two scales needs two entries.
    auto key = std::make_pair(jsonFile, scale);
    auto it = _skeletons.find(key);
    if (it != _skeletons.end()) return it->second;
    std::string text;
    if (!readText(jsonFile, &text)) {
        logError("Skeleton: cannot read skeleton file \"%s\"", jsonFile.c_str());
        return nullptr;
    }
    std::string error;
    auto data = parseSkeletonJson(text, scale, &error);
    if (!data) {
        logError("Skeleton: malformed skeleton file \"%s\": %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    _skeletons[key] = data;
    return data;
}

std::shared_ptr<const Atlas> SkeletonCache::atlas(const std::string& atlasFile) {
    // By the file found: the atlas of another density set has other regions.
    const std::string found = FileUtils::getInstance().fullPathForFilename(atlasFile);
    // If no path is found, the name as given serves as both key and path to read.
    const std::string key = found.empty() ? atlasFile : found;
    auto it = _atlases.find(key);
    if (it != _atlases.end()) return it->second;
    std::string text;
    if (!readText(key, &text)) {
        logError("Skeleton: cannot read atlas file \"%s\"", atlasFile.c_str());
        return nullptr;
    }
    std::string folder;
    std::size_t slash = atlasFile.find_last_of('/');
    // Page pictures are named relative to the atlas: "fx/hero.atlas" gives the folder "fx/". It
    // comes from the requested name and not from the path found, so the pictures go through their
    // own file lookup.
    if (slash != std::string::npos) folder = atlasFile.substr(0, slash + 1);
    std::string error;
    auto parsed = parseAtlas(text, folder, &error);
    if (!parsed) {
        logError("Skeleton: malformed atlas file \"%s\": %s", atlasFile.c_str(), error.c_str());
        return nullptr;
    }
    parsed->file = atlasFile;
    auto atlas = std::make_shared<const Atlas>(std::move(*parsed));
    _atlases[key] = atlas;
    return atlas;
}

// Drops only the cache's own references. Nodes that hold an entry keep it alive, and the next
// request parses the file again.
void SkeletonCache::clear() {
    _skeletons.clear();
    _atlases.clear();
}

}  // namespace eng
