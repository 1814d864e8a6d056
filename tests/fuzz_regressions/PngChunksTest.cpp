// Inputs the fuzzer found: a PNG whose chunk runs past the end of the file made the decoder loop
// for ever, warning about the chunk's CRC.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"
#include "eng/render/PngHeader.h"
#include "eng/render/Texture2D.h"

namespace {

// Looks beside this source file, so the source tree must be present at run time. A missing file
// gives an empty vector, which the size check in the test then catches.
std::vector<unsigned char> input(const char* name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "inputs" / name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PngChunks, AChunkPastTheEndIsRefusedBeforeDecoding) {
    // The log is shared by the whole process. Clearing it lets the test demand exactly one line,
    // which also shows that no decoder warnings were added.
    eng::LogBook::getInstance().setEcho(false);
    eng::LogBook::getInstance().clear();
    const std::vector<unsigned char> png = input("png-chunk-past-end.png");
    ASSERT_EQ(png.size(), 109u);
    EXPECT_FALSE(eng::pngChunksAreWhole(png.data(), png.size()));
    EXPECT_EQ(eng::Texture2D::createWithPngData(png, "found.png"), nullptr);
    ASSERT_EQ(eng::LogBook::getInstance().lines().size(), 1u);
    EXPECT_EQ(eng::LogBook::getInstance().lines()[0],
              "Texture2D: cannot load picture \"found.png\": the file is cut short or a chunk runs past its end");
    eng::AutoreleasePool::getInstance().clear();
}

TEST(PngChunks, WholeChunksEndWithIend) {
    // Signature, a 13-byte IHDR, an empty IEND.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // 13 bytes of header data and 4 of checksum, all zero: the check follows chunk lengths and
    // does not verify checksums.
    png.insert(png.end(), 13 + 4, 0);
    const std::vector<unsigned char> iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    png.insert(png.end(), iend.begin(), iend.end());
    EXPECT_TRUE(eng::pngChunksAreWhole(png.data(), png.size()));
    EXPECT_FALSE(eng::pngChunksAreWhole(png.data(), png.size() - 1)) << "IEND cut short";
    // The 33 bytes left end exactly on a chunk boundary, so the missing IEND is the sole reason
    // for refusal.
    EXPECT_FALSE(eng::pngChunksAreWhole(png.data(), png.size() - iend.size())) << "no IEND";
    std::vector<unsigned char> huge = png;
    // Byte 8 is the top byte of the big-endian length, which turns 13 into 4278190093 in a file of
    // 45 bytes.
    huge[8] = 0xFF;  // IHDR claims four gigabytes
    EXPECT_FALSE(eng::pngChunksAreWhole(huge.data(), huge.size()));
}

}  // namespace
