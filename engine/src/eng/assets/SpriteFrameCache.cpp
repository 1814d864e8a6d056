/*
 * Turns a plist atlas into named sprite frames that share one texture. Loading reads the plist,
 * checks its frames map and format, works out the picture's path, gets the texture from
 * TextureCache and only then replaces what the same plist had put in before. Two maps are kept in
 * step: _frames leads from a frame name to its frame and the plist that supplied it, and
 * _namesByFile lists the names each plist brought, so that a plist can be unloaded without a
 * search through all frames.
 */
#include "eng/assets/SpriteFrameCache.h"

#include "eng/assets/FileUtils.h"
#include "eng/assets/PlistReader.h"
#include "eng/assets/TextureCache.h"
#include "eng/base/Log.h"
#include "eng/scene/SpriteFrame.h"

namespace eng {
namespace {

// Keeps the trailing slash so that a name can be appended directly: "ui/hud.plist" gives "ui/",
// and a bare "hud.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The atlas picture: named in the metadata and kept beside the plist, or the plist's own name as PNG.
std::string picturePathFor(const std::string& plistPath, const ValueMap& root) {
    std::string name;
    auto meta = root.find("metadata");
    if (meta != root.end()) {
        const ValueMap& metadata = meta->second.asValueMap();
        auto file = metadata.find("textureFileName");
        if (file != metadata.end()) name = file->second.asString();
    }
    if (name.empty()) {
        // Without a name in the metadata, the extension is swapped: "ui/hud.plist" leads to
        // "ui/hud.png".
        std::size_t dot = plistPath.find_last_of('.');
        return (dot == std::string::npos ? plistPath : plistPath.substr(0, dot)) + ".png";
    }
    std::string beside = folderOf(plistPath) + name;
    // The name as written is used only when it exists and the one beside the plist does not. When
    // neither exists the path beside the plist is returned, so that is the one reported as not
    // found.
    if (FileUtils::getInstance().isFileExist(beside) || !FileUtils::getInstance().isFileExist(name)) return beside;
    return name;
}

std::string stringOf(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

// Null (logged) when the frame's geometry is malformed.
SpriteFrame* frameFrom(const ValueMap& desc, Texture2D* texture, const std::string& plist,
                       const std::string& name) {
    Rect rect;
    if (!parsePlistRect(stringOf(desc, "frame"), &rect)) {
        logError("SpriteFrameCache: frame \"%s\" of \"%s\" has no valid rect", name.c_str(), plist.c_str());
        return nullptr;
    }
    Vec2 offset;
    std::string offsetText = stringOf(desc, "offset");
    if (!offsetText.empty() && !parsePlistPoint(offsetText, &offset)) {
        logError("SpriteFrameCache: frame \"%s\" of \"%s\" has a bad offset", name.c_str(), plist.c_str());
        return nullptr;
    }
    // A frame without a sourceSize counts as untrimmed: its original size is that of its rect. A
    // sourceSize that is present but unreadable rejects the frame instead.
    Size original = rect.size;
    std::string sizeText = stringOf(desc, "sourceSize");
    if (!sizeText.empty() && !parsePlistSize(sizeText, &original)) {
        logError("SpriteFrameCache: frame \"%s\" of \"%s\" has a bad source size", name.c_str(), plist.c_str());
        return nullptr;
    }
    auto rotated = desc.find("rotated");
    bool isRotated = rotated != desc.end() && rotated->second.asBool();
    return SpriteFrame::create(texture, rect, isRotated, offset, original);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    bool ok = false;
    ValueMap root = readPlistFile(plistPath, &ok);
    if (!ok) return false;
    auto frames = root.find("frames");
    if (frames == root.end() || frames->second.getType() != Value::Type::MAP) {
        logError("SpriteFrameCache: \"%s\" has no frames", plistPath.c_str());
        return false;
    }
    auto meta = root.find("metadata");
    if (meta != root.end()) {
        const ValueMap& metadata = meta->second.asValueMap();
        auto format = metadata.find("format");
        // A plist without a format entry is accepted; one that names a format other than 1 or 2 is
        // refused before any picture is loaded.
        if (format != metadata.end() && format->second.asInt() != 1 && format->second.asInt() != 2) {
            logError("SpriteFrameCache: \"%s\" uses unsupported format %d", plistPath.c_str(), format->second.asInt());
            return false;
        }
    }
    const std::string picture = picturePathFor(plistPath, root);
    Texture2D* texture = TextureCache::getInstance().addImage(picture);
    if (!texture) {
        logError("SpriteFrameCache: \"%s\" not loaded, its picture is missing", plistPath.c_str());
        return false;
    }
    // Dropped only once the new plist and picture are known to be usable, so a failed reload
    // leaves the old frames in place. It also keeps names that have gone from the plist from
    // lingering.
    removeSpriteFramesFromFile(plistPath);
    // The entry is made even if every frame turns out malformed, so the file then still counts as
    // loaded.
    std::vector<std::string>& names = _namesByFile[plistPath];
    for (const auto& item : frames->second.asValueMap()) {
        SpriteFrame* frame = frameFrom(item.second.asValueMap(), texture, plistPath, item.first);
        if (!frame) continue;
        // A name already supplied by another plist is taken over, and the entry now records this
        // file as its source.
        _frames[item.first] = Entry{frame, plistPath};
        names.push_back(item.first);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto names = _namesByFile.find(plistPath);
    if (names == _namesByFile.end()) return;
    for (const std::string& name : names->second) {
        auto it = _frames.find(name);
        // The name may since have been taken over by another plist or by addSpriteFrame; comparing
        // the source keeps that newer frame alive.
        if (it != _frames.end() && it->second.file == plistPath) _frames.erase(it);
    }
    _namesByFile.erase(names);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    return _namesByFile.count(plistPath) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Recorded without a plist, so unloading the plist that once supplied this name leaves the new
    // frame alone.
    _frames[name] = Entry{frame, std::string()};
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.frame.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _namesByFile.clear();
}

}  // namespace eng
