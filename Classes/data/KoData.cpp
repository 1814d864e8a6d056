/*
 * Packs save text into a record and unpacks it again. Encoding compresses first and scrambles
 * afterwards, so the length header is scrambled too; decoding must therefore descramble before it
 * can read that header. Failures travel as an empty buffer, with the reason in the optional
 * status. Both directions share the limit kMaxUncompressedLength, so what the writer accepts the
 * reader accepts as well.
 */
#include "data/KoData.h"

#include <zlib.h>

#include <new>

namespace {

constexpr std::size_t kHeaderSize = 4;

// Built byte by byte, so host byte order and alignment do not matter: 01 02 00 00 reads as 513.
// The casts come before the shifts because a byte of 128 or more shifted by 24 would overflow a
// signed int.
uint32_t readLe32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void writeLe32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

KoBuffer fail(KoStatus* status, KoStatus why) {
    if (status) *status = why;
    return {};
}

// Allocation failure is an answer here, not an exception.
bool allocate(KoBuffer& buffer, std::size_t size) {
    try {
        buffer.resize(size);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// XOR with the same key sequence undoes itself, so this one function serves both directions. The
// key for a word depends only on the start key and the word's position, and it wraps from 2^32 - 1
// to 0.
KoBuffer scramble(const unsigned char* data, std::size_t length, uint32_t key) {
    if (!data || length == 0) return {};
    KoBuffer out(data, data + length);
    // Only whole words are changed. With 10 bytes, the words at 0 and 4 are XORed with key and key
    // + 1, and bytes 8 and 9 stay as copied. Changing this would make existing saves unreadable.
    for (std::size_t offset = 0; offset + 4 <= length; offset += 4) {
        writeLe32(out.data() + offset, readLe32(data + offset) ^ key);
        ++key;
    }
    return out;
}

}  // namespace

const char* koStatusText(KoStatus status) {
    switch (status) {
    case KoStatus::OK:
        return "ok";
    case KoStatus::NO_INPUT:
        return "no data";
    case KoStatus::SHORT_RECORD:
        return "shorter than its 4-byte length header";
    case KoStatus::ZERO_LENGTH:
        return "length header is 0";
    case KoStatus::LENGTH_TOO_LARGE:
        return "length header is above 1 MiB";
    case KoStatus::ALLOCATION_FAILED:
        return "out of memory";
    case KoStatus::INFLATE_FAILED:
        return "zlib stream does not inflate to the length in the header";
    case KoStatus::COMPRESS_FAILED:
        return "zlib compression failed";
    case KoStatus::TEXT_TOO_LARGE:
        return "the save text is above 1 MiB, more than a save may hold";
    }
    return "unknown";
}

std::size_t KoData::maxRecordLength() {
    // compressBound grows with the input length, so its value at the limit also covers shorter
    // texts.
    return kHeaderSize + compressBound(kMaxUncompressedLength);
}

KoBuffer KoData::koCompressData(const unsigned char* data, std::size_t length, KoStatus* status) {
    if (!data || length == 0) return fail(status, KoStatus::NO_INPUT);
    // The reader refuses such a record, so writing it would lose the save at the next start.
    if (length > kMaxUncompressedLength) return fail(status, KoStatus::TEXT_TOO_LARGE);
    // compressBound covers incompressible input of any size.
    uLong capacity = compressBound(static_cast<uLong>(length));
    KoBuffer out;
    if (!allocate(out, kHeaderSize + capacity)) return fail(status, KoStatus::ALLOCATION_FAILED);
    // The header holds the length before compression, which the reader needs to size its buffer.
    // The check against the limit above means the cast loses nothing.
    writeLe32(out.data(), static_cast<uint32_t>(length));
    // In and out: the room available goes in, the bytes really written come back, and the buffer
    // is then cut to them.
    uLongf written = capacity;
    if (compress(out.data() + kHeaderSize, &written, data, static_cast<uLong>(length)) != Z_OK) {
        return fail(status, KoStatus::COMPRESS_FAILED);
    }
    out.resize(kHeaderSize + written);
    if (status) *status = KoStatus::OK;
    return out;
}

KoBuffer KoData::koUncompressData(const unsigned char* data, std::size_t length, KoStatus* status) {
    if (!data || length == 0) return fail(status, KoStatus::NO_INPUT);
    // Must come before readLe32, which reads four bytes, and before length - kHeaderSize below,
    // which would wrap to a huge number.
    if (length < kHeaderSize) return fail(status, KoStatus::SHORT_RECORD);
    uint32_t expected = readLe32(data);
    if (expected == 0) return fail(status, KoStatus::ZERO_LENGTH);
    // Tested before allocating, so a damaged header cannot ask for up to 4 GiB.
    if (expected > kMaxUncompressedLength) return fail(status, KoStatus::LENGTH_TOO_LARGE);
    KoBuffer out;
    if (!allocate(out, expected)) return fail(status, KoStatus::ALLOCATION_FAILED);
    // Passed in as the capacity. A stream that holds more than the header says makes uncompress
    // return an error instead of writing past the buffer.
    uLongf inflated = expected;
    if (uncompress(out.data(), &inflated, data + kHeaderSize, static_cast<uLong>(length - kHeaderSize)) != Z_OK) {
        return fail(status, KoStatus::INFLATE_FAILED);
    }
    out.resize(inflated);
    if (status) *status = KoStatus::OK;
    return out;
}

KoBuffer KoData::koEncryptData(const unsigned char* data, std::size_t length, uint32_t key) {
    return scramble(data, length, key);
}

KoBuffer KoData::koDecryptData(const unsigned char* data, std::size_t length, uint32_t key) {
    return scramble(data, length, key);
}

KoBuffer KoData::koEncryptCompressData(const unsigned char* data, std::size_t length, uint32_t key,
                                       KoStatus* status) {
    KoBuffer record = koCompressData(data, length, status);
    // After a failed compression the record is empty; scrambling it gives an empty buffer again,
    // and the status set by koCompressData stands.
    return koEncryptData(record.data(), record.size(), key);
}

KoBuffer KoData::koDecryptUncompressData(const unsigned char* data, std::size_t length, uint32_t key,
                                         KoStatus* status) {
    if (!data || length == 0) return fail(status, KoStatus::NO_INPUT);
    // A wrong key raises no error here. It garbles the header and the stream, so it shows up in
    // koUncompressData, for instance as LENGTH_TOO_LARGE.
    KoBuffer record = koDecryptData(data, length, key);
    return koUncompressData(record.data(), record.size(), status);
}
