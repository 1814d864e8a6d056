#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace eng {

struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// The picture size a PNG's signature and first (IHDR) chunk give; nothing when the bytes do not
// start like a PNG. Reads 24 bytes at most, so it can judge a file before anything is decoded.
std::optional<PngSize> pngHeaderSize(const unsigned char* data, std::size_t size);

// Whether every chunk after the signature lies wholly inside the bytes, up to and including IEND.
// The decoder is never handed a chunk that runs past the end: on some it loops for ever.
bool pngChunksAreWhole(const unsigned char* data, std::size_t size);

}  // namespace eng
