/*
 * Pins the file names the fruit catalogue gives for pictures, sounds, stars and juice. Two helpers
 * wrap the lookups that write into a caller's buffer and return a string, so the checks compare
 * text and not pointers.
 */
#include <gtest/gtest.h>

#include <string>

#include "fruit/FunnySpriteManger.h"

namespace {

std::string normalName(FunnySpriteType type, fruitNormalPartNum part) {
    // Zeroed, so a lookup that writes nothing reads back as an empty string.
    char buffer[FunnySpriteManger::kNameBufferSize] = {};
    FunnySpriteManger::getNormalFruitPathScheme2(buffer, type, part);
    return buffer;
}

std::string smashName(FunnySpriteType type, fruitSmashPartNum part) {
    char buffer[FunnySpriteManger::kNameBufferSize] = {};
    FunnySpriteManger::getSmashFruitPathScheme2(buffer, type, part);
    return buffer;
}

}  // namespace

TEST(FruitCatalogue, FrameNames) {
    EXPECT_EQ(normalName(FRUIT_WATERMELON, NORMAL_PART_WHOLE), "xigua.png");
    EXPECT_EQ(normalName(FRUIT_WATERMELON, NORMAL_PART_A), "xigua_1a.png");
    EXPECT_EQ(normalName(FRUIT_SUPER_BANANA, NORMAL_PART_B), "xiangjiao_super_1b.png");
    EXPECT_EQ(smashName(FRUIT_WATERMELON, SMASH_PART_B), "xigua_2b.png");
    EXPECT_EQ(smashName(FRUIT_PEACH, SMASH_PART_D), "taozi_2d.png");
    // The bomb has a single picture, whichever part is asked for.
    for (int part = SMASH_PART_WHOLE; part <= SMASH_PART_D; ++part) {
        EXPECT_EQ(smashName(FRUIT_BOMB, static_cast<fruitSmashPartNum>(part)), "zhadan.png");
    }
    EXPECT_EQ(normalName(FRUIT_BOMB, NORMAL_PART_A), "zhadan.png");
    EXPECT_EQ(normalName(FRUIT_NONE, NORMAL_PART_WHOLE), "");
    // A value outside the smash pictures must give an empty name.
    EXPECT_EQ(smashName(static_cast<FunnySpriteType>(21), SMASH_PART_A), "");
}

TEST(FruitCatalogue, SoundsStarsAndJuice) {
    // Paths are compared exactly as spelled, even where they differ from the enum: the grape asks
    // for Fruit-Plum, and the banana's star file ends in `start` while the dragon's ends in
    // `star`.
    EXPECT_EQ(FunnySpriteManger::getFruitSoundPath(WARRIOR_NIUZAI, FRUIT_GRAPE), "sound/fruit/niuzai/Fruit-Plum.mp3");
    EXPECT_EQ(FunnySpriteManger::getFruitSoundPath(WARRIOR_WUSHI, FRUIT_PINEAPPLE),
              "sound/fruit/wushi/Fruit-Pineapple.mp3");
    EXPECT_EQ(FunnySpriteManger::getFruitSoundPath(WARRIOR_WUSHI, FRUIT_BOMB), "sound/fruit/wushi/Fruit-bomb.mp3");
    EXPECT_EQ(FunnySpriteManger::getFruitStarFileArr(FRUIT_SUPER_BANANA), "fruit/super_star/xiangjiao_super_start.png");
    EXPECT_EQ(FunnySpriteManger::getFruitStarFileArr(FRUIT_SUPER_DRAGON), "fruit/super_star/huolongguo_super_star.png");
    // A plain fruit has no star.
    EXPECT_EQ(FunnySpriteManger::getFruitStarFileArr(FRUIT_APPLE), "");
    // Bananas of both kinds and the bomb show no juice.
    EXPECT_EQ(FunnySpriteManger::getFruitColorFile(FRUIT_BANANA), "");
    EXPECT_EQ(FunnySpriteManger::getFruitColorFile(FRUIT_SUPER_BANANA), "");
    EXPECT_EQ(FunnySpriteManger::getFruitColorFile(FRUIT_BOMB), "");
    EXPECT_EQ(FunnySpriteManger::getFruitColorFile(FRUIT_KIWI), "fruit/plash/green.png");
    EXPECT_EQ(FunnySpriteManger::getFruitColorFile(FRUIT_GRAPE), "fruit/plash/purple.png");
}
