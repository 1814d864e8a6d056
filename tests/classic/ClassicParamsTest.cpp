/*
 * Checks which configuration keys the classic mode reads into the global game parameters, and how
 * it stores them. The test presets the parameters, writes a small configuration file, loads it
 * through the shared reader, lets a mode object apply it and compares the results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "eng/base/AutoreleasePool.h"
#include "data/GameParams.h"
#include "data/JsonConfReader.h"
#include "game/GameModeInterface.h"
#include "support/WarriorLayerFixture.h"

namespace {

std::string writeConfig(const std::string& name, const std::string& text) {
    const std::filesystem::path dir = std::filesystem::path(MELONADE_BINARY_DIR) / "classic_params";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / name;
    // The unnamed stream closes at the end of the statement, so the returned path names a finished
    // file.
    std::ofstream(file) << text;
    return file.string();
}

}  // namespace

TEST(ClassicParams, TheClassicKeysAndOnlyThoseAreRead) {
    // Each preset differs from what the test expects after loading, except for the energy value,
    // which must stay at 15. A key that isn't read therefore shows up as an unchanged preset.
    ParamOverride<float> interval(fSendIntervalOnce, 1.5f);
    ParamOverride<uint32_t> delay(uMaxDelayTime, 5);
    ParamOverride<float> difficulty(fInitDifficulty, 1);
    ParamOverride<uint32_t> most(uMaxFruitNumOnce, 3);
    ParamOverride<uint32_t> fewest(uMinFruitNumOnce, 1);
    ParamOverride<uint16_t> lowUnit(uLowDifficultyScoreUnit, 15);
    ParamOverride<float> doubled(fDoubleFruitProbability, 0.1f);
    ParamOverride<float> base(fRejuvenationFruitbase, 0.05f);
    ParamOverride<float> growth(fRejuvenationFruitIncBase, 4);
    ParamOverride<float> energy(fExcetingIncPerSencond, 15);

    const std::string path = writeConfig("classic.json", R"({
        "gameControl": {"fSendIntervalOnce": 2.5, "uMaxDelayTime": 7, "fInitDifficulty": 1.25,
                        "uMaxFruitNumOnce": 4, "uMinFruitNumOnce": 2, "uLowDifficultyScoreUnit": 65556,
                        "arcadeMode": {"fSendIntervalOnce": 9.0}},
        "fruitSet": {"classicMode": {"fDoubleFruitProbability": 0.25, "fRejuvenationFruitbase": 0.125}},
        "warriorProperty": {"fExcetingIncPerSencond": 99.0}
    })");
    JsonConfReader::getInstance()->readConfigToDictionary(path, CONFIG_TYPE_BASE);
    eng::RefPtr<GameModeInterface> mode = eng::adopt(new GameModeInterface());
    mode->setGameModeParam();

    // The value must come from "gameControl" itself, not from the 9.0 under "arcadeMode".
    EXPECT_FLOAT_EQ(fSendIntervalOnce, 2.5f);
    EXPECT_EQ(uMaxDelayTime, 7u);
    EXPECT_FLOAT_EQ(fInitDifficulty, 1.25f);
    EXPECT_EQ(uMaxFruitNumOnce, 4u);
    EXPECT_EQ(uMinFruitNumOnce, 2u);
    // 65556 is 65536 + 20, so storing it in a uint16_t leaves 20.
    EXPECT_EQ(uLowDifficultyScoreUnit, 20u) << "kept in 16 bits";
    EXPECT_FLOAT_EQ(fDoubleFruitProbability, 0.25f);
    EXPECT_FLOAT_EQ(fRejuvenationFruitbase, 0.125f);
    // The preset of 4 is overwritten although the file has no such key.
    EXPECT_FLOAT_EQ(fRejuvenationFruitIncBase, 0) << "a missing key stores 0";
    EXPECT_FLOAT_EQ(fExcetingIncPerSencond, 15) << "not a classic key";
    // The reader is shared, so its contents are dropped to keep this small file from reaching
    // later tests.
    JsonConfReader::getInstance()->removeAllConfig();
    eng::AutoreleasePool::getInstance().clear();
}
