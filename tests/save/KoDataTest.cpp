/*
 * Checks the save record format, in which KoData puts compressed text behind a four-byte
 * little-endian length and scrambles buffers word by word with a running key. One test sends bytes
 * through writer and reader together, others fix the exact bytes of the scrambling and of the
 * record. The rest hand over broken or oversized input and expect an empty buffer with a status
 * that names the cause.
 */
#include <zlib.h>

#include <numeric>
#include <string>

#include <gtest/gtest.h>

#include "data/KoData.h"

namespace {

KoBuffer bytesOf(const std::string& s) { return KoBuffer(s.begin(), s.end()); }

// A record as the compressor builds it, but with a header of our choosing.
KoBuffer recordWithHeader(uint32_t header, const KoBuffer& payload) {
    // compress() takes size as the capacity of the output and returns the written length in it, so
    // the buffer starts at the worst case and is cut back afterwards.
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    KoBuffer out(4 + size);
    compress(out.data() + 4, &size, payload.data(), static_cast<uLong>(payload.size()));
    out.resize(4 + size);
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<unsigned char>(header >> (8 * i));
    return out;
}

TEST(KoDataTest, RoundTripsAnyLength) {
    for (size_t length : {1u, 2u, 3u, 4u, 5u, 7u, 64u, 999u, 70000u}) {
        SCOPED_TRACE(length);
        KoBuffer input(length);
        // The cast keeps the low byte, so the pattern jumps about: i = 1 gives 7919 >> 3 = 989,
        // stored as 221.
        for (size_t i = 0; i < length; ++i) input[i] = static_cast<unsigned char>((i * 7919u) >> 3);
        KoBuffer sealed = KoData::koEncryptCompressData(input.data(), input.size(), KoData::kDefaultSaveKey);
        ASSERT_FALSE(sealed.empty());
        EXPECT_EQ(KoData::koDecryptUncompressData(sealed.data(), sealed.size(), KoData::kDefaultSaveKey), input);
        EXPECT_TRUE(KoData::koDecryptUncompressData(sealed.data(), sealed.size(), KoData::kDefaultSaveKey + 1).empty())
            << "another start value must not read the file";
    }
}

TEST(KoDataTest, ScramblesWholeWordsWithAnIncrementingKeyAndLeavesTheTail) {
    const KoBuffer zeros(11, 0);
    const KoBuffer out = KoData::koEncryptData(zeros.data(), zeros.size(), 0xFFFFFFFFu);
    const KoBuffer expected = {0xFF, 0xFF, 0xFF, 0xFF,  // key
                               0x00, 0x00, 0x00, 0x00,  // key + 1 wraps to 0
                               0, 0, 0};                // tail of 3 bytes untouched
    EXPECT_EQ(out, expected);
    const KoBuffer words = {0x10, 0x20, 0x30, 0x40, 0x01, 0x02, 0x03, 0x04, 0xAA};
    const KoBuffer scrambled = KoData::koEncryptData(words.data(), words.size(), 0x01020304u);
    // The low byte of the key meets the first byte of a word: 0x10 ^ 0x04 = 0x14. The second word
    // uses 0x01020305, so 0x01 ^ 0x05 = 0x04, and 0xAA is left as the tail.
    EXPECT_EQ(scrambled, (KoBuffer{0x14, 0x23, 0x32, 0x41, 0x04, 0x01, 0x01, 0x05, 0xAA}));
    EXPECT_EQ(KoData::koDecryptData(scrambled.data(), scrambled.size(), 0x01020304u), words);
}

TEST(KoDataTest, CompressedRecordStartsWithTheLittleEndianLength) {
    const KoBuffer text = bytesOf(std::string(300, 'm'));
    const KoBuffer record = KoData::koCompressData(text.data(), text.size());
    ASSERT_GT(record.size(), 6u);
    // 300 is 0x012C, so the bytes are 2C 01 00 00 and add up to 0x2C + (1 << 8).
    EXPECT_EQ(record[0] | record[1] << 8 | record[2] << 16 | record[3] << 24, 300);
    uLongf size = 300;
    KoBuffer inflated(size);
    ASSERT_EQ(uncompress(inflated.data(), &size, record.data() + 4, static_cast<uLong>(record.size() - 4)), Z_OK);
    EXPECT_EQ(inflated, text);
}

TEST(KoDataTest, BrokenRecordsGiveNothingAndSayWhy) {
    const KoBuffer text = bytesOf("{\"MaxScore\": 1}");
    const KoBuffer good = KoData::koCompressData(text.data(), text.size());
    KoBuffer flipped = good;
    // The index lies beyond the four header bytes, so the length stays right and just the stream
    // is damaged.
    flipped[flipped.size() / 2 + 2] ^= 0x55;
    struct Case {
        const char* name;
        KoBuffer record;
        KoStatus status;
    };
    // A header of 5 offers less room than the 15 bytes of text need. The truncated record loses
    // part of the four-byte checksum that ends a zlib stream, so data without its full checksum
    // must be refused too.
    const Case cases[] = {
        {"empty", {}, KoStatus::NO_INPUT},
        {"shorter than the header", {1, 0, 0}, KoStatus::SHORT_RECORD},
        {"zero header", recordWithHeader(0, text), KoStatus::ZERO_LENGTH},
        {"header above 1 MiB", recordWithHeader(KoData::kMaxUncompressedLength + 1, text), KoStatus::LENGTH_TOO_LARGE},
        {"header of 4 GiB", recordWithHeader(0xFFFFFFFFu, text), KoStatus::LENGTH_TOO_LARGE},
        {"header too small", recordWithHeader(5, text), KoStatus::INFLATE_FAILED},
        {"corrupted stream", flipped, KoStatus::INFLATE_FAILED},
        {"truncated stream", KoBuffer(good.begin(), good.end() - 3), KoStatus::INFLATE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as OK, so a call that fails without setting the status is caught.
        KoStatus status = KoStatus::OK;
        EXPECT_TRUE(KoData::koUncompressData(c.record.data(), c.record.size(), &status).empty());
        EXPECT_EQ(status, c.status);
    }
}

TEST(KoDataTest, AHeaderOfExactlyOneMiBIsStillRead) {
    const KoBuffer big(KoData::kMaxUncompressedLength, 'x');
    const KoBuffer record = KoData::koCompressData(big.data(), big.size());
    EXPECT_EQ(KoData::koUncompressData(record.data(), record.size()), big);
}

TEST(KoDataTest, ATextTheReaderWouldRefuseIsNotCompressed) {
    const KoBuffer tooBig(KoData::kMaxUncompressedLength + 1, 'x');
    KoStatus status = KoStatus::OK;
    EXPECT_TRUE(KoData::koCompressData(tooBig.data(), tooBig.size(), &status).empty());
    EXPECT_EQ(status, KoStatus::TEXT_TOO_LARGE);
}

TEST(KoDataTest, NothingToCompressGivesNothing) {
    KoStatus status = KoStatus::OK;
    // A null pointer counts as no input whatever length comes with it; the last check covers a
    // valid pointer with length 0.
    EXPECT_TRUE(KoData::koCompressData(nullptr, 10, &status).empty());
    EXPECT_EQ(status, KoStatus::NO_INPUT);
    const unsigned char one = 1;
    EXPECT_TRUE(KoData::koEncryptCompressData(&one, 0, KoData::kDefaultSaveKey).empty());
}

}  // namespace
