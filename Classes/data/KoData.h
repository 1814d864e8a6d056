#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An owning byte buffer; empty means no data or a failure.
using KoBuffer = std::vector<unsigned char>;

// Why a decode gave nothing (for the command line and the logs).
enum class KoStatus {
    OK,
    NO_INPUT,
    SHORT_RECORD,
    ZERO_LENGTH,
    LENGTH_TOO_LARGE,
    ALLOCATION_FAILED,
    INFLATE_FAILED,
    COMPRESS_FAILED,
    TEXT_TOO_LARGE,
};
const char* koStatusText(KoStatus status);

// The save file's codec: a 4-byte little-endian length header before a zlib stream, and a
// word-wise XOR scramble with an incrementing key. The input is never modified.
class KoData {
public:
    // The save file's scrambling start value unless a setting gives another (saveFileKey()).
    static constexpr uint32_t kDefaultSaveKey = 0x4B6F4D6Cu;
    // No save text is anywhere near this; a header claiming more is a broken file.
    static constexpr uint32_t kMaxUncompressedLength = 1u << 20;
    // The largest record a text of kMaxUncompressedLength bytes can give: header plus zlib's bound.
    static std::size_t maxRecordLength();

    static KoBuffer koCompressData(const unsigned char* data, std::size_t length, KoStatus* status = nullptr);
    static KoBuffer koUncompressData(const unsigned char* data, std::size_t length, KoStatus* status = nullptr);
    static KoBuffer koEncryptData(const unsigned char* data, std::size_t length, uint32_t key);
    static KoBuffer koDecryptData(const unsigned char* data, std::size_t length, uint32_t key);
    static KoBuffer koEncryptCompressData(const unsigned char* data, std::size_t length, uint32_t key,
                                          KoStatus* status = nullptr);
    static KoBuffer koDecryptUncompressData(const unsigned char* data, std::size_t length, uint32_t key,
                                            KoStatus* status = nullptr);
};
