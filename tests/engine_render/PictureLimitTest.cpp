/*
 * Exercises the picture loader from header to pixels: the size is read from the first bytes of a
 * PNG, compared with a settable limit, and the pixels are decoded later on request. The cases
 * build their input from one small real PNG, damage chosen bytes of it, write the result to a
 * folder of their own and load it by path. Outcomes are read from the returned pointer and from
 * the shared log, so the log is emptied before each case. The limit is also shared between cases
 * and is put back afterwards.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderFixture.h"
#include "eng/render/PngHeader.h"
#include "eng/render/Texture2D.h"

namespace {

namespace fs = std::filesystem;

class PictureLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogBook::getInstance().setEcho(false);
        eng::LogBook::getInstance().clear();
        dir = fs::path(MELONADE_BINARY_DIR) / "picture_limit" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Leftovers of an earlier run go first, so a case can't pass on an old file.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The limit is static and outlives a case: left at 15, it would make later loads of the
        // 16x8 picture fail.
        eng::Texture2D::setMaxPictureSide(eng::Texture2D::kDefaultMaxPictureSide);
        eng::AutoreleasePool::getInstance().clear();
    }

    // A real 16x8 PNG, as bytes.
    std::vector<unsigned char> smallPng() const {
        const std::string path = (dir / "small.png").string();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
        SDL_FreeSurface(surface);
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        const std::string path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller opens the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static bool logged(const std::string& text) { return faultsMentioning(text) > 0; }

    fs::path dir;
};

TEST_F(PictureLimitTest, TheHeaderGivesTheSizeOfAPng) {
    const std::vector<unsigned char> png = smallPng();
    const auto size = eng::pngHeaderSize(png.data(), png.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 16u);
    EXPECT_EQ(size->height, 8u);
    // A PNG's width and height end at byte 24: 8 of signature, 4 of chunk length, 4 of chunk type,
    // 4 for each side. With 23 bytes the height is incomplete, so no size may be returned.
    EXPECT_FALSE(eng::pngHeaderSize(png.data(), 23));
    const std::string gif = "GIF89a\x10\x00\x08\x00 and more than twenty-four bytes";
    EXPECT_FALSE(eng::pngHeaderSize(reinterpret_cast<const unsigned char*>(gif.data()), gif.size()));
}

// A header claiming 65535x65535 made the decoder ask for 16 GiB before it failed.
TEST_F(PictureLimitTest, AHugePictureIsRefusedFromItsHeader) {
    std::vector<unsigned char> png = smallPng();
    // Each side is a big-endian 32-bit number: bytes 16 to 19 become 00 00 FF FF, which is 65535,
    // and bytes 20 to 23 the same.
    for (std::size_t i = 16; i < 24; ++i) png[i] = (i % 4 < 2) ? 0x00 : 0xFF;  // width and height 65535
    const std::string path = write("huge.png", png);
    EXPECT_EQ(eng::Texture2D::createWithFile(path), nullptr);
    EXPECT_TRUE(logged("picture \"" + path + "\" refused: 65535x65535 is above the limit of 8192 pixels a side"));
}

TEST_F(PictureLimitTest, TheLimitIsASetting) {
    const std::string path = write("small.png", smallPng());
    eng::Texture2D* fits = eng::Texture2D::createWithFile(path);
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->getPixelsWide(), 16);
    EXPECT_EQ(fits->getPath(), path);
    // One below the width of 16, while the height of 8 still fits: a single side over the limit is
    // enough for refusal.
    eng::Texture2D::setMaxPictureSide(15);
    EXPECT_EQ(eng::Texture2D::createWithFile(path), nullptr);
    EXPECT_TRUE(logged("16x8 is above the limit of 15 pixels a side"));
}

// Pixels are decoded when first wanted: a picture whose pixel data is broken keeps its header's
// size, is named once when it is decoded, and then has nothing to draw.
TEST_F(PictureLimitTest, BrokenPixelDataIsNamedWhenDecoded) {
    std::vector<unsigned char> png = smallPng();
    const std::string tag = "IDAT";
    const auto idat = std::search(png.begin(), png.end(), tag.begin(), tag.end());
    ASSERT_NE(idat, png.end());
    // Skips the four letters of the chunk type and flips bits in the first six data bytes, leaving
    // the header at the front intact.
    for (auto byte = idat + 4; byte < idat + 10 && byte < png.end(); ++byte) *byte ^= 0x5A;
    const std::string path = write("broken.png", png);
    const eng::Texture2D* picture = eng::Texture2D::createWithFile(path);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPixelsWide(), 16);
    EXPECT_EQ(faultsMentioning(path), 0);
    EXPECT_FALSE(picture->decode());
    // The second call must fail again without adding a log line, which the count of 1 below
    // confirms.
    EXPECT_FALSE(picture->decode());
    EXPECT_EQ(faultsMentioning("cannot load picture \"" + path + "\""), 1);

    const eng::Texture2D* whole = eng::Texture2D::createWithFile(write("whole.png", smallPng()));
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(whole->decode());
    EXPECT_TRUE(whole->decode());
}

TEST_F(PictureLimitTest, AFileThatIsNoPngIsNamed) {
    // Forty bytes are more than the 24 a header needs, so the refusal comes from the content and
    // not from the length.
    const std::string path = write("text.png", std::vector<unsigned char>(40, 'x'));
    EXPECT_EQ(eng::Texture2D::createWithFile(path), nullptr);
    EXPECT_TRUE(logged("cannot load picture \"" + path + "\": not a PNG file"));
}

}  // namespace
