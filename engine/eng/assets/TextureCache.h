#pragma once

#include <string>
#include <unordered_map>

#include "eng/base/Ref.h"

namespace eng {

class Texture2D;

// Pictures by resource path, loaded once and kept until removed.
class TextureCache {
public:
    static TextureCache& getInstance();

    // The cached texture for `path`, loading it on first use; null (one log line) when it cannot be loaded.
    Texture2D* addImage(const std::string& path);
    // The cached texture or null; never loads.
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    std::size_t count() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace eng
