// The generator stores each picture in the smallest lossless PNG colour type that holds it (palette,
// grey, no alpha): the game must decode every one of them to exactly the pixels of the RGBA picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/base/AutoreleasePool.h"
#include "eng/render/Texture2D.h"
#include "eng/render/TextureImpl.h"

namespace {

std::vector<unsigned char> decoded(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(MELONADE_TEST_DATA) / "png_colour_types" / name;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Texture2D* texture = eng::Texture2D::createWithPngData(std::move(png), name);
    if (!texture || !texture->decode()) return {};
    const SDL_Surface* surface = texture->impl().surface;
    std::vector<unsigned char> rgba;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
        rgba.insert(rgba.end(), row, row + surface->w * 4);
    }
    return rgba;
}

class PngColourTypes : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { eng::AutoreleasePool::getInstance().clear(); }
};

TEST_P(PngColourTypes, DecodeToTheSamePixelsAsTheirRgbaTwin) {
    const std::vector<unsigned char> reduced = decoded(std::string(GetParam()) + ".png");
    const std::vector<unsigned char> rgba = decoded(std::string(GetParam()) + ".rgba.png");
    ASSERT_FALSE(rgba.empty());
    EXPECT_EQ(reduced, rgba);
}

// Palettes with soft edges (alpha per entry), with a single clear entry (a colour key to the decoder)
// and packed four bits a pixel; grey with and without alpha; colour without alpha.
INSTANTIATE_TEST_SUITE_P(Pictures, PngColourTypes,
                         ::testing::Values("palette_soft_edges", "palette_one_clear_colour", "palette_four_bits",
                                           "grey_alpha", "opaque_grey", "opaque_rgb"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
