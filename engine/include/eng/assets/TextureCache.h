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
    // Decodes every picture loaded but not decoded yet, so none waits for its first draw.
    void decodeAll() const;
    // Decodes one such picture; false when none was left.
    bool decodeNext() const;
    std::size_t count() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& path) const;
    void forgetNames();
    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    // Names asked for and what they resolved to under search paths of version _namesVersion: a
    // picture named every frame is then found without looking through the folders again.
    std::unordered_map<std::string, Texture2D*> _byName;
    unsigned _namesVersion = 0;
};

}  // namespace eng
