// Inputs the fuzzer found: particle files whose numbers do not fit an int.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "eng/assets/ParticleConfig.h"
#include "eng/assets/PlistReader.h"

namespace {

// The mode and additive fields are compared only for accepted input; in refused cases they are
// placeholders.
struct Case {
    const char* name;
    const char* key;
    double value;
    bool accepted;
    eng::ParticleConfig::Mode mode;
    bool additive;
};

// Builds an emitter that is acceptable by itself. The tested key is written last so that it
// replaces a good value of the same name, such as the maxParticles of 50.
eng::ValueMap emitterWith(const char* key, double value) {
    eng::ValueMap map;
    map["maxParticles"] = eng::Value(50);
    map["particleLifespan"] = eng::Value(0.7);
    // 1 is GL_ONE, which the loader reads as additive blending, so cases that leave this key alone
    // expect additive to be true.
    map["blendFuncDestination"] = eng::Value(1);
    map[key] = eng::Value(value);
    return map;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ParticleNumbers : public ::testing::TestWithParam<Case> {};

TEST_P(ParticleNumbers, OutOfRangeNumbersAreRefusedOrIgnored) {
    // Converting a double outside the range of int is undefined in C++, so the loader has to test
    // the range first. Only a bad particle count refuses the file; a bad emitter type or blend
    // falls back to its default.
    const Case c = GetParam();
    eng::ParticleConfig config;
    std::string error;
    EXPECT_EQ(eng::particleConfigFromValueMap(emitterWith(c.key, c.value), "fx/", &config, &error), c.accepted)
        << error;
    if (c.accepted) {
        EXPECT_EQ(config.mode, c.mode);
        EXPECT_EQ(config.additive, c.additive);
    } else {
        EXPECT_EQ(error, "maxParticles out of range");
    }
}

using Mode = eng::ParticleConfig::Mode;
INSTANTIATE_TEST_SUITE_P(
    Fuzzed, ParticleNumbers,
    ::testing::Values(Case{"huge_max", "maxParticles", 1.5e30, false, Mode::GRAVITY, false},
                      Case{"minus_huge_max", "maxParticles", -1.5e30, false, Mode::GRAVITY, false},
                      Case{"huge_emitter", "emitterType", 4e12, true, Mode::GRAVITY, true},
                      Case{"radial_emitter", "emitterType", 1, true, Mode::RADIUS, true},
                      // An unreadable blend keeps the default (normal) blending.
                      Case{"huge_blend", "blendFuncDestination", 9e20, true, Mode::GRAVITY, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The fuzzer's own input, as it stood.
TEST(ParticleNumbersFile, TheFuzzedFileIsRefused) {
    const auto path = std::filesystem::path(MELONADE_TEST_DATA).parent_path() / "fuzz_regressions" / "inputs" /
                      "particle-huge-maxParticles.plist";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    bool ok = false;
    const eng::ValueMap map = eng::readPlistText(text, path.string(), &ok);
    // The text must parse as a plist, so that the refusal below comes from the number and not from
    // the reader.
    ASSERT_TRUE(ok);
    eng::ParticleConfig config;
    std::string error;
    EXPECT_FALSE(eng::particleConfigFromValueMap(map, "fx/", &config, &error));
}

}  // namespace
