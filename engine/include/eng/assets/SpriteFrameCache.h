#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "eng/base/Ref.h"

namespace eng {

class SpriteFrame;

// Named frames of packed atlases (sprite-frame plists). Frames added later replace frames of the same name.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of the plist; its picture is loaded through the texture cache. Returns false
    // (and logs) when the file, its picture or its frame list cannot be read. Loading a file twice is harmless.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // Removes the frames that came from the plist (not those another file has since replaced).
    void removeSpriteFramesFromFile(const std::string& plistPath);
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string file;  // the plist it came from, empty when added by hand
    };
    std::unordered_map<std::string, Entry> _frames;
    std::unordered_map<std::string, std::vector<std::string>> _namesByFile;
};

}  // namespace eng
