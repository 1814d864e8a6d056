// FunnySpriteManger: the catalogue of fruit names, sounds, colours and stars.

#include <cstdio>

#include "common/AssetPaths.h"
#include "fruit/FunnySpriteManger.h"
#include "warrior/CatSpriteManager.h"

// By kind - 1. Juice colour code k picks _FruitColorFileArr[k - 1]; 7 means no juice.
const int FunnySpriteManger::_FruitColorArr[FRUIT_TYPE_COUNT] = {
    3, 2, 6, 7, 2, 3, 6, 3, 5, 6, 4, 6, 6, 2, 2, 7, 6, 6, 2, 7,
};

// Indexed by warrior and kind - 1. Entries stay empty until the first request makes
// buildSoundResource() fill the whole table.
std::string FunnySpriteManger::_soundFruitResource[WARRIOR_COUNT][FRUIT_TYPE_COUNT];

namespace {

// Guards the lookups that index a table with type - 1, so the kinds must stay consecutive and in
// step with FRUIT_TYPE_COUNT.
bool isKnownType(FunnySpriteType type) { return type >= FRUIT_PINEAPPLE && type <= FRUIT_SUPER_BANANA; }

// Writes "<stem>.png" for the whole object (and always for the bomb), "<stem>_<scheme><letter>.png"
// for a piece. Nothing for kinds outside the catalogue.
void writeFrameName(char (&buffer)[FunnySpriteManger::kNameBufferSize], FunnySpriteType type, int scheme,
                    int part) {
    // The buffer is left as it was here, so a caller that may pass an unknown kind should
    // initialise it first.
    if (!isKnownType(type)) {
        return;
    }
    const char* stem = FunnySpriteManger::_fruitNameArrScheme2[type - 1];
    if (type == FRUIT_BOMB || part == 0) {
        std::snprintf(buffer, sizeof buffer, "%s.png", stem);
    } else {
        // Part 1 becomes 'a', so scheme 2 with part 3 ends in "_2c.png". The buffer is a reference
        // to an array, which is why sizeof gives its full size; a longer name would be cut to fit.
        std::snprintf(buffer, sizeof buffer, "%s_%d%c.png", stem, scheme, static_cast<char>('a' + part - 1));
    }
}

}  // namespace

void FunnySpriteManger::buildSoundResource() {
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        const char* warrior = CatSpriteManager::getWarriorByIndex(static_cast<WarriorIndex>(w));
        for (int t = 0; t < FRUIT_TYPE_COUNT; ++t) {
            char path[kNameBufferSize] = {};
            std::snprintf(path, sizeof path, "%s%s/%s", asset::kFruitSoundFolder, warrior, _soundFruitName[t]);
            _soundFruitResource[w][t] = path;
        }
    }
}

void FunnySpriteManger::getNormalFruitPathScheme2(char (&buffer)[kNameBufferSize], FunnySpriteType type,
                                                  fruitNormalPartNum part) {
    // Scheme 1 names the pieces of a normal cut; getSmashFruitPathScheme2 uses scheme 2, so the
    // same part number leads to another image.
    writeFrameName(buffer, type, 1, part);
}

void FunnySpriteManger::getSmashFruitPathScheme2(char (&buffer)[kNameBufferSize], FunnySpriteType type,
                                                 fruitSmashPartNum part) {
    writeFrameName(buffer, type, 2, part);
}

std::string FunnySpriteManger::getFruitSoundPath(WarriorIndex warrior, FunnySpriteType type) {
    if (!isKnownType(type) || (warrior != WARRIOR_WUSHI && warrior != WARRIOR_NIUZAI)) {
        return std::string();
    }
    // An empty entry means the table has not been built, since a built path contains at least the
    // slash.
    if (_soundFruitResource[warrior][type - 1].empty()) {
        buildSoundResource();
    }
    return _soundFruitResource[warrior][type - 1];
}

std::string FunnySpriteManger::getFruitStarFileArr(FunnySpriteType type) {
    if (!isSuperFruit(type) || type > FRUIT_SUPER_BANANA) {
        return std::string();
    }
    // Super fruits are counted from FRUIT_SUPER_DRAGON, which takes index 0, so the star files
    // must follow the order of the kinds.
    return _FruitStarFileArr[type - FRUIT_SUPER_DRAGON];
}

std::string FunnySpriteManger::getFruitColorFile(FunnySpriteType type) {
    if (!isKnownType(type)) {
        return std::string();
    }
    // Two one-based steps: kind 3 reads _FruitColorArr[2], which is 6, and so file index 5. Code 7
    // reads index 6, so the file array needs an entry there too.
    return _FruitColorFileArr[_FruitColorArr[type - 1] - 1];
}
