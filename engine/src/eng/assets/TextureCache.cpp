/*
 * Loads each picture once and hands out plain pointers to textures that the cache holds. _textures
 * is keyed by resolved path, while _byName is a shortcut from the name as requested, which spares
 * resolving it again. The shortcut holds only while the search paths stay the same and no texture
 * is removed.
 */
#include "eng/assets/TextureCache.h"

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/render/Texture2D.h"

namespace eng {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& path) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    return full.empty() ? path : full;
}

void TextureCache::forgetNames() {
    _byName.clear();
    _namesVersion = FileUtils::getInstance().searchPathsVersion();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    // After a change of search paths the same name may lead to another file, so the remembered
    // names are dropped; the textures themselves stay.
    if (_namesVersion != FileUtils::getInstance().searchPathsVersion()) forgetNames();
    const auto named = _byName.find(path);
    if (named != _byName.end()) return named->second;
    const FileUtils::Resolved resolved = FileUtils::getInstance().resolve(path);
    const std::string key = resolved.path.empty() ? path : resolved.path;
    auto it = _textures.find(key);
    if (it != _textures.end()) {
        // Two names that resolve to one file share its texture.
        _byName.emplace(path, it->second.get());
        return it->second.get();
    }
    if (resolved.path.empty() || !FileUtils::getInstance().isFileExist(resolved.path)) {
        logError("TextureCache: picture not found \"%s\"", path.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithFile(key);
    if (!texture) return nullptr;
    texture->setDensity(static_cast<float>(resolved.density));
    _textures.emplace(key, texture);
    _byName.emplace(path, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = _textures.find(keyFor(path));
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    // _byName holds plain pointers that would dangle after the erase. It is emptied whole because
    // several names may lead to the same texture.
    forgetNames();
    _textures.erase(keyFor(path));
}

void TextureCache::decodeAll() const {
    for (const auto& [key, texture] : _textures) texture->decode();
}

// Decodes at most one pending texture per call, so a caller can spread the work; false means none
// was left.
bool TextureCache::decodeNext() const {
    for (const auto& [key, texture] : _textures) {
        if (texture->isDecodePending()) {
            texture->decode();
            return true;
        }
    }
    return false;
}

void TextureCache::removeAllTextures() {
    forgetNames();
    _textures.clear();
}

}  // namespace eng
