/*
 * Judges PNG bytes by their framing alone, without decompressing anything: one function takes the
 * picture size from the first chunk, the other walks the chunk list to IEND.
 */
#include "eng/render/PngHeader.h"

#include <cstring>

namespace eng {

namespace {
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kHeaderBytes = 24;  // signature, IHDR length and type, width, height

uint32_t readBe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           static_cast<uint32_t>(p[3]);
}
}  // namespace

std::optional<PngSize> pngHeaderSize(const unsigned char* data, std::size_t size) {
    if (!data || size < kHeaderBytes || std::memcmp(data, kSignature, sizeof kSignature) != 0) return std::nullopt;
    if (readBe32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
    return PngSize{readBe32(data + 16), readBe32(data + 20)};
}

bool pngChunksAreWhole(const unsigned char* data, std::size_t size) {
    if (!data || size < sizeof kSignature) return false;
    constexpr std::size_t kFraming = 12;  // length, type and CRC around each chunk's data
    std::size_t at = sizeof kSignature;
    // `at` never passes `size`, so the subtraction cannot wrap: it starts at 8, and a chunk is
    // stepped over only once its length fits in what is left. With 20 bytes, 12 remain after the
    // signature, so only an empty chunk passes.
    while (size - at >= kFraming) {
        const std::size_t length = readBe32(data + at);
        if (length > size - at - kFraming) return false;
        const bool end = std::memcmp(data + at + 4, "IEND", 4) == 0;
        at += kFraming + length;
        if (end) return true;
    }
    return false;
}

}  // namespace eng
