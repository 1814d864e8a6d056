/*
 * Pictures are loaded in two stages. Creation reads only the PNG's header and chunk layout,
 * refuses bad or oversized data with a log line and nullptr, and keeps the compressed bytes.
 * decode() later turns those bytes into an RGBA surface, and gives them up in doing so. Width and
 * height come from the header, so they can be asked for before any decoding.
 */
#include "eng/render/Texture2D.h"

#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

#include <SDL_image.h>

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"
#include "eng/render/PngHeader.h"
#include "eng/render/TextureImpl.h"

namespace eng {

Texture2D::Texture2D() : _impl(std::make_unique<Impl>()) {
    // Atomic, so textures made on different threads still get different serials; the first is 1.
    static std::atomic<uint64_t> made{0};
    _impl->serial = ++made;
}

Texture2D::~Texture2D() {
    // The surface only borrows the pixels in _impl->rows, so it goes first, while they still
    // exist.
    if (_impl->surface) SDL_FreeSurface(_impl->surface);
}

namespace {
int maxSide = Texture2D::kDefaultMaxPictureSide;

constexpr int kCacheLine = 64;

// Rows an odd number of cache lines apart: a sprite drawn turned walks down its texel rows, and
// rows a power of two apart would all fall into the same few sets of the cache and evict each other.
int spreadPitch(int width) {
    // Width 256 takes 1024 bytes, or 16 lines; setting the low bit makes it 17, a pitch of 1088.
    // Width 100 needs 7 lines, already odd, and stays at 448.
    const int lines = (width * 4 + kCacheLine - 1) / kCacheLine;
    return (lines | 1) * kCacheLine;
}
}  // namespace

int Texture2D::maxPictureSide() { return maxSide; }

// Compared only at creation, so textures already made keep their size.
void Texture2D::setMaxPictureSide(int side) { maxSide = side; }

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    bool read = false;
    std::vector<unsigned char> bytes = FileUtils::getInstance().getDataFromFile(fullPath, &read);
    if (!read) {
        logError("Texture2D: cannot read picture \"%s\"", fullPath.c_str());
        return nullptr;
    }
    Texture2D* texture = createWithPngData(std::move(bytes), fullPath);
    if (texture) texture->_path = fullPath;
    return texture;
}

Texture2D* Texture2D::createWithPngData(std::vector<unsigned char> png, const std::string& name) {
    const std::optional<PngSize> size = pngHeaderSize(png.data(), png.size());
    if (!size) {
        logError("Texture2D: cannot load picture \"%s\": not a PNG file", name.c_str());
        return nullptr;
    }
    const auto limit = static_cast<uint32_t>(maxSide);
    // Judged from the header alone, before memory for the pixels is spent.
    if (size->width > limit || size->height > limit) {
        logError("Texture2D: picture \"%s\" refused: %ux%u is above the limit of %d pixels a side", name.c_str(),
            size->width, size->height, maxSide);
        return nullptr;
    }
    if (!pngChunksAreWhole(png.data(), png.size())) {
        logError("Texture2D: cannot load picture \"%s\": the file is cut short or a chunk runs past its end", name.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->_name = name;
    texture->_width = static_cast<int>(size->width);
    texture->_height = static_cast<int>(size->height);
    texture->_png = std::move(png);
    texture->autorelease();
    return texture;
}

bool Texture2D::decode() const {
    // No bytes left means an earlier call used them, so the answer is whether that call succeeded.
    if (_png.empty()) return _impl->surface != nullptr;
    std::vector<unsigned char> png;
    // Taking the bytes out first means a failed decode is not tried again, and they are freed on
    // every return.
    png.swap(_png);
    SDL_Surface* loaded = IMG_LoadTyped_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1, "PNG");
    if (!loaded) {
        logError("Texture2D: cannot load picture \"%s\": %s", _name.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int pitch = converted ? spreadPitch(converted->w) : 0;
    auto rows = std::make_unique<uint8_t[]>(converted ? static_cast<std::size_t>(pitch) * converted->h : 0);
    SDL_Surface* rgba = converted ? SDL_CreateRGBSurfaceWithFormatFrom(rows.get(), converted->w, converted->h, 32,
                                                                       pitch, SDL_PIXELFORMAT_RGBA32)
                                  : nullptr;
    if (!rgba) {
        logError("Texture2D: cannot convert picture \"%s\": %s", _name.c_str(), SDL_GetError());
        if (converted) SDL_FreeSurface(converted);
        return false;
    }
    // The two pitches can differ, so rows are copied singly, pixels only; the padding stays zero
    // from make_unique.
    for (int y = 0; y < converted->h; ++y) {
        std::memcpy(rows.get() + static_cast<std::size_t>(y) * pitch,
                    static_cast<const uint8_t*>(converted->pixels) + static_cast<std::size_t>(y) * converted->pitch,
                    static_cast<std::size_t>(converted->w) * 4);
    }
    SDL_FreeSurface(converted);
    _impl->surface = rgba;
    _impl->rows = std::move(rows);
    return true;
}

int Texture2D::getPixelsWide() const { return _width; }
int Texture2D::getPixelsHigh() const { return _height; }

Size Texture2D::getContentSize() const {
    // With a density of 2, a picture 200 pixels wide reports 100.
    return Size(static_cast<float>(getPixelsWide()) / _density, static_cast<float>(getPixelsHigh()) / _density);
}

}  // namespace eng
