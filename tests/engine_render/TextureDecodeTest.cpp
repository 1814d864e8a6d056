// A decoded picture holds the file's texels on every row, whatever room its rows are given.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderFixture.h"
#include "eng/render/Texture2D.h"
#include "eng/render/TextureImpl.h"

namespace {

namespace fs = std::filesystem;

// Gives each position a predictable colour, so a shifted or skipped row shows up as a mismatch.
// Texel (1,2) packs 8, 28, 3 and 252 from the low byte up. From x = 37 the first term passes 255
// and also sets bits of the second byte, which does no harm as writer and checker share this
// function. Alpha stays between 56 and 255.
uint32_t texelAt(int x, int y) {
    return static_cast<uint32_t>(x * 7 + 1) | static_cast<uint32_t>(y * 13 + 2) << 8 |
           static_cast<uint32_t>((x ^ y) & 0xff) << 16 | static_cast<uint32_t>(255 - (x + y) % 200) << 24;
}

// Returns the encoded PNG file's bytes, not its pixels: the surface is saved to path and read
// back.
std::vector<unsigned char> pngOf(int width, int height, const fs::path& path) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by pitch, which may exceed width * 4.
        auto* row = reinterpret_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            const uint32_t t = texelAt(x, y);
            const uint8_t bytes[4] = {static_cast<uint8_t>(t), static_cast<uint8_t>(t >> 8),
                                      static_cast<uint8_t>(t >> 16), static_cast<uint8_t>(t >> 24)};
            std::memcpy(row + x * 4, bytes, 4);
        }
    }
    EXPECT_EQ(IMG_SavePNG(surface, path.string().c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TextureDecodeTest, EveryRowHoldsTheFilesTexels) {
    const fs::path dir = fs::path(MELONADE_BINARY_DIR) / "texture_decode";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Rows of under one cache line, exactly one, two, and many with a part line at the end.
    const struct {
        // At four bytes a texel the rows take 4, 20, 64, 128 and 1204 bytes; the last is 18 lines
        // of 64 and 52 over. Widths must differ, since they name the files.
        int width, height;
    } sizes[] = {{1, 3}, {5, 4}, {16, 2}, {32, 5}, {301, 7}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const fs::path path = dir / (std::to_string(size.width) + ".png");
        eng::Texture2D* texture = eng::Texture2D::createWithPngData(pngOf(size.width, size.height, path), path.string());
        ASSERT_NE(texture, nullptr);
        const SDL_Surface* pixels = texture->impl().surface;
        ASSERT_NE(pixels, nullptr);
        ASSERT_EQ(pixels->w, size.width);
        ASSERT_EQ(pixels->h, size.height);
        int wrong = 0;
        for (int y = 0; y < size.height; ++y) {
            const auto* row = static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch;
            for (int x = 0; x < size.width; ++x) {
                uint32_t t = 0;
                std::memcpy(&t, row + x * 4, 4);
                // Mismatches are summed so that a bad decode reports one count per size, not a
                // failure per texel.
                wrong += t != texelAt(x, y);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    eng::AutoreleasePool::getInstance().clear();
}

}  // namespace
