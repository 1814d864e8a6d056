/*
 * Builds sounds from sines and seeded noise, writes them as WAV files and runs them through the
 * game's decoder and the sound checker, then looks for the expected wording among the reported
 * problems. A sound that passes is made first and spoiled in one way, so a missing problem points
 * at one rule. Other tests check the shipped resource folder, a small made-up folder whose sounds
 * are compared with one another, and a file that is no sound. One decoder, opened before the first
 * test, serves the whole suite, while every test gets an emptied directory of its own.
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

// Writes interleaved stereo 32-bit float samples as a WAV file, which can hold what 16-bit files
// cannot (NaN).
void writeFloatWav(const fs::path& path, const std::vector<float>& stereo) {
    std::ofstream out(path, std::ios::binary);
    // Values go out in the machine's own byte order, which has to be little-endian to match the
    // WAV format.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(stereo.size() * sizeof(float));
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(3);  // IEEE float
    u16(2);
    u32(kRate);
    // Bytes per second: two channels of 4 bytes make 8 bytes a frame, which is also the block size
    // written next.
    u32(kRate * 8);
    u16(8);
    u16(32);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(stereo.data()), bytes);
}

double sine(double hz, std::size_t frame) {
    return std::sin(2 * kPi * hz * static_cast<double>(frame) / kRate);
}

// A 40 s loop at 120 beats a minute (20 bars): a bright tone on every beat, one more on the left and
// another on the right off the beat, the second half 6 dB under the first. It passes every rule of
// music, and each case spoils it one way.
std::vector<float> goodLoop() {
    const std::size_t frames = 40 * kRate, beat = kRate / 2;
    std::vector<float> s(2 * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        // Adding half a beat makes offBeat zero midway between two beats, so the side tones strike
        // there.
        const std::size_t inBeat = f % beat, offBeat = (f + beat / 2) % beat;
        const double level = f < frames / 2 ? 1.0 : 0.5;
        // Both tones fit whole cycles into half a second, so every strike begins at a zero
        // crossing and the loop's end runs into its start without a jump. By the next beat the
        // envelope has fallen to exp(-1.5), about 0.22.
        const double onBeat = std::exp(-3.0 * inBeat / kRate) * (sine(660, f) + 0.5 * sine(3300, f));
        const double side = std::exp(-3.0 * offBeat / kRate);
        s[2 * f] = static_cast<float>(0.3 * level * (onBeat + 0.5 * side * sine(990, f)));
        s[2 * f + 1] = static_cast<float>(0.3 * level * (onBeat + 0.5 * side * sine(1320, f)));
    }
    return s;
}

// Half a second of a tone (with some noise from a fixed seed) and 5 ms fades. At 1 kHz without
// noise, a clean effect.
std::vector<float> fadedTone(double hz, double noise = 0) {
    const std::size_t frames = kRate / 2, fade = kRate / 200;
    std::vector<float> s(2 * frames);
    std::uint32_t seed = 1;
    for (std::size_t f = 0; f < frames; ++f) {
        // The generator restarts from 1 in each call, so two calls with equal arguments give
        // identical samples; the tests of alike sounds rely on this.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits become a value from 0 up to 1, shifted to centre on zero: a noise of
        // 0.01 swings between -0.005 and 0.005.
        const double hiss = noise * (static_cast<double>(seed >> 8) / (1 << 24) - 0.5);
        // The ramp is exactly 0 on the first and the last frame and is capped at 1 in between, so
        // the effect begins and ends at silence.
        const double ramp = std::min({1.0, static_cast<double>(f) / fade, static_cast<double>(frames - 1 - f) / fade});
        s[2 * f] = s[2 * f + 1] = static_cast<float>(ramp * (0.2 * sine(hz, f) + hiss));
    }
    return s;
}

std::vector<float> goodEffect() {
    return fadedTone(1000);
}

class SoundCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // The fixture takes over ownership from the smart pointer, and TearDownTestSuite deletes
        // the decoder.
        decoder = eng::SoundDecoder::open(error).release();
        ASSERT_NE(decoder, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete decoder;
        decoder = nullptr;
    }
    void SetUp() override {
        // Leaves before the tests can dereference a null decoder.
        if (!decoder) GTEST_SKIP() << "SDL_mixer cannot be opened";
        dir = fs::path(MELONADE_BINARY_DIR) / "sound_check" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files left by an earlier run must go, since a folder check could pick them up and change
        // the number of reports.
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
        // The comparison adds 1 for music and 0 otherwise. The counts below keep the test from
        // passing on an empty or half-read folder, where the loop would have little to check.
        music += report.kind == harness::SoundKind::MUSIC;
    }
    EXPECT_EQ(music, 2u);
    EXPECT_GT(reports.size(), 40u);
}

struct Fault {
    const char* name;
    harness::SoundKind kind;
    // Changes the interleaved samples in place, and may change their number, before they are
    // written.
    std::function<void(std::vector<float>&)> spoil;
    const char* expected;  // part of the problem line; null for no problem
};

// True when at least one problem contains the text; further problems are allowed, as one defect
// can break several rules. `expected` must not be null, so callers test for that first.
bool named(const harness::SoundReport& report, const char* expected) {
    for (const std::string& problem : report.problems) {
        if (problem.find(expected) != std::string::npos) return true;
    }
    return false;
}

TEST_F(SoundCheckTest, EachBrokenRuleIsNamed) {
    using K = harness::SoundKind;
    using S = std::vector<float>;
    // Frames in a millisecond. The sample vectors hold two values a frame, hence the extra factor
    // 2 in the indexes below.
    const std::size_t ms = kRate / 1000;
    const std::vector<Fault> faults = {
        {"clean_music", K::MUSIC, [](S&) {}, nullptr},
        {"clean_effect", K::EFFECT, [](S&) {}, nullptr},
        {"nan", K::MUSIC, [](S& s) { s[1000] = std::numeric_limits<float>::quiet_NaN(); }, "NaN"},
        {"dc", K::MUSIC,
         [](S& s) {
             for (float& v : s) v += 0.02f;
         },
         "DC offset"},
        {"hot", K::MUSIC, [](S& s) { s[500] = 0.95f; }, "peak"},
        {"flat_top", K::EFFECT,
         [](S& s) {
             // Twenty samples are ten frames in a row at full scale on both channels.
             for (std::size_t i = 1000; i < 1020; ++i) s[i] = 1.0f;
         },
         "clipped"},
        {"quiet", K::MUSIC,
         [](S& s) {
             for (float& v : s) v *= 0.1f;
         },
         "loudness"},
        {"short", K::MUSIC, [](S& s) { s.resize(2 * 20 * kRate); }, "loop lasts"},
        {"seam", K::MUSIC,
         [](S& s) {
             // Lifts the last 10 ms on both channels, so the loop ends about 0.3 above the zero it
             // starts from.
             for (std::size_t i = s.size() - 2 * kRate / 100; i < s.size(); ++i) s[i] += 0.3f;
         },
         "loop seam"},
        {"late_start", K::MUSIC, [](S& s) { s.insert(s.begin(), 2 * kRate / 10, 0.0f); }, "silence at the start"},
        {"gap_at_end", K::MUSIC, [](S& s) { s.resize(s.size() + 2 * kRate / 10, 0.0f); }, "silence at the end"},
        // An effect must begin and end at silence, and rise and fall over a few milliseconds.
        {"effect_starts_loud", K::EFFECT, [](S& s) { s.erase(s.begin(), s.begin() + 2 * 25); }, "not at silence"},
        {"effect_cut_off", K::EFFECT, [](S& s) { s.resize(s.size() - 2 * 3 * ms); }, "not at silence"},
        {"effect_no_fade", K::EFFECT,
         [&](S& s) {
             // Starting at index 2 leaves frame 0 silent, so the start itself is not at fault;
             // from frame 1 on, both channels flip between -0.15 and 0.15 at once.
             for (std::size_t i = 2; i < 2 * 2 * ms; ++i) s[i] = 0.15f * (i % 4 < 2 ? 1 : -1);
         },
         "no fade"},
        // A step alone among small ones is a click; the same step inside a loud stretch is not.
        {"click", K::EFFECT,
         [](S& s) {
             // Frames 7700 to 8099 drop to a tenth, a peak of 0.02, so the jump of 0.3 on frame
             // 8100 stands out from its surroundings.
             for (std::size_t i = 2 * 7700; i < 2 * 8100; ++i) s[i] *= 0.1f;
             s[2 * 8100] += 0.3f;
             s[2 * 8100 + 1] += 0.3f;
         },
         "a click"},
        {"step_in_a_loud_stretch", K::EFFECT,
         [](S& s) {
             s[2 * 8100] += 0.05f;
             s[2 * 8100 + 1] += 0.05f;
         },
         nullptr},
        {"rumble", K::EFFECT, [](S& s) { s = fadedTone(90); }, "above 300 Hz"},
        // Music: a stereo picture, sections, and energy where a phone speaker plays it.
        {"mono", K::MUSIC,
         [](S& s) {
             for (std::size_t i = 0; i < s.size(); i += 2) s[i + 1] = s[i];
         },
         "left/right correlation"},
        {"no_sections", K::MUSIC,
         [](S& s) {
             // Doubling undoes the 0.5 of the second half, leaving the whole loop at one level.
             // The next case spoils the loop the same way and looks for the other rule this
             // breaks.
             for (std::size_t i = s.size() / 2; i < s.size(); ++i) s[i] *= 2;
         },
         "loudness range"},
        {"flat_bars", K::MUSIC,
         [](S& s) {
             for (std::size_t i = s.size() / 2; i < s.size(); ++i) s[i] *= 2;
         },
         "level per bar"},
        {"dull", K::MUSIC,
         [](S& s) {
             for (std::size_t f = 0; f < s.size() / 2; ++f) {
                 s[2 * f] += static_cast<float>(0.5 * sine(80, f));
                 s[2 * f + 1] += static_cast<float>(0.5 * sine(80, f));
             }
             // The bass now holds most of the energy. Scaling brings a possible peak of 1.1 (0.6
             // from the loop, 0.5 from the bass) down to 0.44, clear of full scale.
             for (float& v : s) v *= 0.4f;
         },
         "2-8 kHz"},
        {"opposite_sides", K::MUSIC,
         [](S& s) {
             // With the right channel the negative of the left, the two cancel when summed to
             // mono.
             for (std::size_t i = 0; i < s.size(); i += 2) s[i + 1] = -s[i];
         },
         "quieter in mono"},
    };
    for (const Fault& fault : faults) {
        // Each case starts from a new signal, so one fault cannot leak into the next.
        std::vector<float> samples = fault.kind == K::MUSIC ? goodLoop() : goodEffect();
        fault.spoil(samples);
        const fs::path path = dir / (std::string(fault.name) + ".wav");
        writeFloatWav(path, samples);
        const harness::SoundReport report = harness::checkSound(*decoder, path.string(), fault.name, fault.kind);
        if (!fault.expected) {
            EXPECT_TRUE(report.ok()) << harness::describeSound(report);
        } else {
            EXPECT_TRUE(named(report, fault.expected)) << fault.name << ": " << harness::describeSound(report);
        }
    }
}

// Fruit cuts of one cat that sound alike, bombs that are the same sound and two music loops of
// different loudness are named on the files concerned; sounds that differ are not.
TEST_F(SoundCheckTest, SetsOfSoundsMustBeToldApart) {
    const fs::path wushi = dir / "sound" / "fruit" / "wushi", niuzai = dir / "sound" / "fruit" / "niuzai";
    fs::create_directories(wushi);
    fs::create_directories(niuzai);
    // These files hold WAV data under .mp3 names, so the test needs a decoder that goes by
    // content. Apple and Plum are sample for sample the same here.
    writeFloatWav(wushi / "Fruit-Apple.mp3", fadedTone(1000, 0.01));
    writeFloatWav(wushi / "Fruit-Plum.mp3", fadedTone(1000, 0.01));
    writeFloatWav(wushi / "Fruit-bomb.mp3", fadedTone(2000, 0.02));
    writeFloatWav(niuzai / "Fruit-Apple.mp3", fadedTone(600, 0.0));
    writeFloatWav(niuzai / "Fruit-Plum.mp3", fadedTone(5000, 0.3));
    // The same samples as the other cat's bomb: bombs are compared across cats.
    writeFloatWav(niuzai / "Fruit-bomb.mp3", fadedTone(2000, 0.02));
    std::vector<float> louder = goodLoop();
    // A factor of 1.5 is about 3.5 dB.
    for (float& v : louder) v *= 1.5f;
    writeFloatWav(dir / "sound" / "MD_Music_A.mp3", goodLoop());
    writeFloatWav(dir / "sound" / "MD_Music_B.mp3", louder);

    const std::vector<harness::SoundReport> reports = harness::checkSoundFolder(*decoder, dir.string());
    ASSERT_EQ(reports.size(), 8u);
    // Returns a copy of the report with that name. A name not found is recorded as a failure, so
    // the empty report returned then cannot let the test pass.
    const auto report = [&](const std::string& name) {
        for (const harness::SoundReport& r : reports) {
            if (r.name == name) return r;
        }
        ADD_FAILURE() << "no report for " << name;
        return harness::SoundReport();
    };
    EXPECT_TRUE(named(report("sound/fruit/wushi/Fruit-Apple.mp3"), "sounds like sound/fruit/wushi/Fruit-Plum.mp3"));
    EXPECT_TRUE(named(report("sound/fruit/wushi/Fruit-Plum.mp3"), "too alike"));
    EXPECT_TRUE(report("sound/fruit/niuzai/Fruit-Apple.mp3").ok())
        << harness::describeSound(report("sound/fruit/niuzai/Fruit-Apple.mp3"));
    EXPECT_TRUE(named(report("sound/fruit/niuzai/Fruit-bomb.mp3"), "sounds like sound/fruit/wushi/Fruit-bomb.mp3"));
    EXPECT_TRUE(named(report("sound/MD_Music_A.mp3"), "LU from sound/MD_Music_B.mp3"));
}

TEST_F(SoundCheckTest, AFileThatCannotBeDecodedIsAProblem) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // checker opens the file.
    std::ofstream(dir / "junk.mp3") << "not a sound";
    const harness::SoundReport report =
        harness::checkSound(*decoder, (dir / "junk.mp3").string(), "junk.mp3", harness::SoundKind::EFFECT);
    // Exactly one problem: a file that gives no samples is not also blamed under the other rules.
    // The assertion also guards the index below.
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("cannot decode"), std::string::npos);
}

}  // namespace
