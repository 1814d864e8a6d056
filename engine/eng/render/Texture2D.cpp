/*
 * Brings picture files and raw bytes into one form, an RGBA32 SDL surface owned by the texture.
 * Constructor and destructor enter and remove the texture in a process-wide set, through which a
 * renderer's GPU copies can be found and dropped. Those copies are keyed by renderer and are
 * destroyed with the texture.
 */
#include "eng/render/Texture2D.h"

#include <cstring>

#include <SDL_image.h>

#include "eng/base/Log.h"
#include "eng/render/TextureImpl.h"

namespace eng {

std::set<Texture2D::Impl*>& Texture2D::Impl::live() {
    // Never destroyed: cached textures die during static destruction and still unregister.
    static auto* textures = new std::set<Impl*>();
    return *textures;
}

// Call this while the renderer still exists: SDL_DestroyRenderer frees its textures itself, which
// would leave stale pointers in gpuCopies. The surfaces stay, so the pixels outlive the renderer.
void forgetTexturesOf(SDL_Renderer* renderer) {
    for (Texture2D::Impl* impl : Texture2D::Impl::live()) {
        auto it = impl->gpuCopies.find(renderer);
        if (it == impl->gpuCopies.end()) continue;
        SDL_DestroyTexture(it->second);
        impl->gpuCopies.erase(it);
    }
}

Texture2D::Texture2D() : _impl(std::make_unique<Impl>()) { Impl::live().insert(_impl.get()); }

Texture2D::~Texture2D() {
    Impl::live().erase(_impl.get());
    for (auto& copy : _impl->gpuCopies) SDL_DestroyTexture(copy.second);
    if (_impl->surface) SDL_FreeSurface(_impl->surface);
}

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        logError("Texture2D: cannot load picture \"%s\": %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so a failed conversion releases it too.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logError("Texture2D: cannot convert picture \"%s\": %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_impl->surface = rgba;
    texture->_path = fullPath;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithRGBA(const std::vector<uint8_t>& rgba, int width, int height) {
    // Multiplied as size_t, since the product could overflow int. A 2x3 picture needs exactly 24
    // bytes, and the row copies below rely on that.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        logError("Texture2D: %zu bytes are not %dx%d RGBA pixels", rgba.size(), width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("Texture2D: cannot make a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    for (int y = 0; y < height; ++y) {
        // Copied row by row because SDL may pad rows: at width 3, row 2 starts at source byte 24
        // but at 2 * pitch in the surface.
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, rgba.data() + y * width * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    auto* texture = new Texture2D();
    texture->_impl->surface = surface;
    texture->autorelease();
    return texture;
}

int Texture2D::getPixelsWide() const { return _impl->surface ? _impl->surface->w : 0; }
int Texture2D::getPixelsHigh() const { return _impl->surface ? _impl->surface->h : 0; }

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

}  // namespace eng
