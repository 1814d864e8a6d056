/*
 * Runs sound files through the engine's decoder and the sound checker, and expects a clean report
 * or a particular problem. One test checks the shipped resource folder; the others write their own
 * files, either a good loop spoilt in one way or plain text posing as an mp3. The suite opens a
 * single decoder that its tests share, while each test gets an emptied directory named after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "harness/SoundCheck.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = eng::SoundDecoder::kRate;
constexpr double kPi = 3.14159265358979323846;

// Writes mono 32-bit float samples as a WAV file, which can hold what 16-bit files cannot (NaN).
void writeFloatWav(const fs::path& path, const std::vector<float>& mono) {
    std::ofstream out(path, std::ios::binary);
    // The integers go out in the machine's own byte order, and WAV wants little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(mono.size() * sizeof(float));
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(3);  // IEEE float
    u16(1);
    u32(kRate);
    // Bytes per second: one channel of 4-byte samples.
    u32(kRate * 4);
    u16(4);
    u16(32);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(mono.data()), bytes);
}

class SoundCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The suite owns this raw pointer from here until TearDownTestSuite deletes it.
        decoder = eng::SoundDecoder::open(error).release();
        ASSERT_NE(decoder, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete decoder;
        decoder = nullptr;
    }
    void SetUp() override {
        // A failed assertion in SetUpTestSuite leaves the decoder null, and the tests dereference
        // it without a check of their own.
        if (!decoder) GTEST_SKIP() << "SDL_mixer cannot be opened";
        dir = fs::path(MELONADE_BINARY_DIR) / "sound_check" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    static eng::SoundDecoder* decoder;
    fs::path dir;
};

eng::SoundDecoder* SoundCheckTest::decoder = nullptr;

TEST_F(SoundCheckTest, EveryShippedSoundPassesThroughTheGamesDecoder) {
    const std::vector<harness::SoundReport> reports = harness::checkSoundFolder(*decoder, MELONADE_RESOURCE_DIR);
    std::size_t music = 0;
    for (const harness::SoundReport& report : reports) {
        EXPECT_TRUE(report.ok()) << harness::describeSound(report);
        music += report.kind == harness::SoundKind::MUSIC;
    }
    // The loop above passes on an empty list, so these counts make sure the folder was really
    // searched.
    EXPECT_EQ(music, 2u);
    EXPECT_GT(reports.size(), 40u);
}

// A 40 s loop of whole sine cycles at -17 dBFS RMS: a sound that passes every rule, spoilt one way per case.
std::vector<float> goodLoop() {
    std::vector<float> s(static_cast<std::size_t>(40 * kRate));
    const double cycles = 220.0 * 40;  // whole cycles, so the end runs into the start
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A sine of amplitude 0.2 has an RMS of 0.2 / 1.414 = 0.141, which is about -17 dBFS.
        s[i] = static_cast<float>(0.2 * std::sin(2 * kPi * cycles * static_cast<double>(i) / static_cast<double>(s.size())));
    }
    return s;
}

struct Fault {
    const char* name;
    harness::SoundKind kind;
    std::function<void(std::vector<float>&)> spoil;
    const char* expected;  // part of the problem line; null for no problem
};

TEST_F(SoundCheckTest, EachBrokenRuleIsNamed) {
    using K = harness::SoundKind;
    // Each row changes the good loop just before it is written. Scaling by 0.1, for example, takes
    // 20 dB off and leaves about -37 dBFS, and cutting 37 samples ends the loop partway through a
    // cycle. The last row has such a cut too and lasts only half a second, but as an effect it
    // must pass.
    const std::vector<Fault> faults = {
        {"clean", K::MUSIC, [](std::vector<float>&) {}, nullptr},
        {"nan", K::MUSIC, [](std::vector<float>& s) { s[1000] = std::numeric_limits<float>::quiet_NaN(); }, "NaN"},
        {"dc", K::MUSIC, [](std::vector<float>& s) { for (float& v : s) v += 0.02f; }, "DC offset"},
        {"hot", K::MUSIC, [](std::vector<float>& s) { s[500] = 0.95f; }, "peak"},
        {"flat_top", K::EFFECT,
         [](std::vector<float>& s) { for (std::size_t i = 100; i < 110; ++i) s[i] = 1.0f; }, "clipped"},
        {"quiet", K::MUSIC, [](std::vector<float>& s) { for (float& v : s) v *= 0.1f; }, "loudness"},
        {"short", K::MUSIC, [](std::vector<float>& s) { s.resize(20 * kRate); }, "loop lasts"},
        {"seam", K::MUSIC, [](std::vector<float>& s) { s.resize(s.size() - 37); }, "loop seam"},
        {"late_start", K::MUSIC,
         [](std::vector<float>& s) { s.insert(s.begin(), kRate / 10, 0.0f); }, "silence at the start"},
        {"gap_at_end", K::MUSIC, [](std::vector<float>& s) { s.resize(s.size() + kRate / 10, 0.0f); },
         "silence at the end"},
        {"effect_needs_no_loop", K::EFFECT, [](std::vector<float>& s) { s.resize(kRate / 2 + 37); }, nullptr},
    };
    for (const Fault& fault : faults) {
        // A new loop for each row, so that one fault never carries over into the next.
        std::vector<float> samples = goodLoop();
        fault.spoil(samples);
        const fs::path path = dir / (std::string(fault.name) + ".wav");
        writeFloatWav(path, samples);
        const harness::SoundReport report = harness::checkSound(*decoder, path.string(), fault.name, fault.kind);
        if (!fault.expected) {
            EXPECT_TRUE(report.ok()) << harness::describeSound(report);
            continue;
        }
        bool named = false;
        // One change may break several rules, so it is enough that some problem line contains the
        // expected words.
        for (const std::string& problem : report.problems) named = named || problem.find(fault.expected) != std::string::npos;
        EXPECT_TRUE(named) << fault.name << ": " << harness::describeSound(report);
    }
}

TEST_F(SoundCheckTest, AFileThatCannotBeDecodedIsAProblem) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // check opens it.
    std::ofstream(dir / "junk.mp3") << "not a sound";
    const harness::SoundReport report =
        harness::checkSound(*decoder, (dir / "junk.mp3").string(), "junk.mp3", harness::SoundKind::EFFECT);
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("cannot decode"), std::string::npos);
}

}  // namespace
