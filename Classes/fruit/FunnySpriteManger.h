#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/AssetPaths.h"
#include "common/GameEnums.h"
#include "eng/base/Ref.h"
#include "eng/math/Math.h"

namespace eng {
class Node;
class Sprite;
class SpriteFrameCache;
}  // namespace eng
class FunnySprite;
class GameControl;

enum fruitNormalPartNum : int32_t {
    NORMAL_PART_WHOLE = 0,
    NORMAL_PART_A = 1,  // upper half
    NORMAL_PART_B = 2,  // under half
};

enum fruitSmashPartNum : int32_t {
    SMASH_PART_WHOLE = 0,
    SMASH_PART_A = 1,
    SMASH_PART_B = 2,
    SMASH_PART_C = 3,
    SMASH_PART_D = 4,
};

// What the kind draws look at, taken from the game layer in one place so the draws themselves
// depend on nothing but these values and the random source.
struct FruitDrawState {
    GameMode mode = GAME_MODE_CLASSIC;
    uint32_t hp = 3;
    int32_t lowDifficultyLevel = 0;
    bool jetOn = false;
    bool frozenOn = false;
    bool doubleOn = false;
    int32_t modeTimeLeft = 0;
    std::vector<FunnySpriteType> superFruitInAir;

    static FruitDrawState of(const GameControl* control);
};

// The fruit manager: what is thrown, how it flies, how it breaks, and the stars of super fruit.
// Its operations live in one file per concern (catalogue, draws, throws, cutting, stars).
class FunnySpriteManger : public eng::Ref {
public:
    static constexpr std::size_t kNameBufferSize = 128;
    static constexpr int kColorFileCount = 7;
    static constexpr int kSuperFruitCount = 4;
    static constexpr int kPieceZOrder = 3;

    static FunnySpriteManger* getInstance();
    // Drops the instance and its preloaded frames; the next getInstance() loads them again.
    static void releaseInstance();
    static FunnySpriteManger* create();
    bool init();
    ~FunnySpriteManger() override;

    // Assets and the fruit scheduler
    void preLoadFruitFrame();
    void unloadFruitFrameCache();
    static void preloadTxtureCache();
    static void initFruitScheduler(GameControl* control);
    static void releaseFruitScheduler(GameControl* control);

    // Catalogue
    static bool isSuperFruit(FunnySpriteType type) { return type > FRUIT_BOMB; }
    static void getNormalFruitPathScheme2(char (&buffer)[kNameBufferSize], FunnySpriteType type,
                                          fruitNormalPartNum part);
    static void getSmashFruitPathScheme2(char (&buffer)[kNameBufferSize], FunnySpriteType type,
                                         fruitSmashPartNum part);
    static std::string getFruitSoundPath(WarriorIndex warrior, FunnySpriteType type);
    static std::string getFruitStarFileArr(FunnySpriteType type);
    // The juice picture of a kind; empty when the kind shows no juice.
    static std::string getFruitColorFile(FunnySpriteType type);

    // Kind and batch-size draws
    static bool GenerateFruitType(FunnySpriteType& type, const FruitDrawState& state);
    static bool GenerateFruitType(FunnySpriteType& type, GameControl* control);
    static FunnySpriteType GenerateNormalFruitType();
    static FunnySpriteType GenerateOnlyFruitType();
    static bool isGenerateSuperType(FunnySpriteType& type, const FruitDrawState& state);
    static bool isGenerateArcadeSuperType(FunnySpriteType& type, const FruitDrawState& state);
    static bool isSameType();
    static unsigned generateBatchFruitsNum(const FruitDrawState& state, FunnySpriteType type);
    static unsigned generateBatchFruitsNum(GameControl* control, FunnySpriteType type);

    // Throwing
    void addFruits(WarriorIndex warrior, GameControl* control, int zOrder);
    // The tutorial's scripted object for its step, when the step calls for one and the list it
    // waits on is empty.
    void addFruitsCourse(WarriorIndex warrior, GameControl* control, int zOrder, int courseStep);
    void fruitsCourseStep(WarriorIndex warrior, GameControl* control, int zOrder, FunnySpriteType type);
    // The kind a tutorial step throws; FRUIT_NONE for steps that throw nothing.
    static FunnySpriteType courseFruitType(int courseStep);
    static eng::Vec2 getStartPosition(WarriorIndex warrior);
    static void addFruitToArray(GameControl* control, FunnySpriteType type, FunnySprite* object);
    static void addFruitToArray(GameControl* control, eng::Sprite* piece);
    static void addFruitToManager(GameControl* control, eng::Sprite* sprite);
    float runActionWithUpdate(FunnySprite* object, WarriorIndex warrior, GameControl* control,
                              FunnySpriteType type);

    // Cutting
    void splitFruitCalm(FunnySprite* object, GameControl* control, WarriorIndex warrior);
    void splitFruitMonst(FunnySprite* object, GameControl* control, WarriorIndex warrior);
    static float getSplashCoefficient(FunnySprite* object, WarriorIndex warrior, GameControl* control,
                                      eng::Vec2& velocity, float& coefficient);
    static void playJuiceSplash(GameControl* control, FunnySpriteType type, const eng::Vec2& position);
    static void runUpperFruitAction(eng::Sprite* piece, GameControl* control, WarriorIndex warrior,
                                    const eng::Vec2& start, float impactAngle, const eng::Vec2& velocity,
                                    float coefficient, float launchAngle);
    static void runUnderFruitAction(eng::Sprite* piece, GameControl* control, WarriorIndex warrior,
                                    const eng::Vec2& start, float impactAngle, const eng::Vec2& velocity,
                                    float coefficient, float launchAngle);
    static void runSmashFruitAction(eng::Sprite* piece, GameControl* control, WarriorIndex warrior,
                                    const eng::Vec2& start, float impactAngle, const eng::Vec2& velocity,
                                    float fragmentAngle, float launchAngle, float coefficient,
                                    fruitSmashPartNum part);
    static void getSmashFruitSmashFragmentPath(FunnySprite* object, float fragmentAngle,
                                               char (&names)[4][kNameBufferSize]);

    // Stars of super fruit in flight
    static void removeFruitStar(GameControl* control, FunnySprite* object);
    static void pauseAllFruitStar(GameControl* control);
    static void resumeAllFruitStar(GameControl* control);
    static void removeAllFruitStar(GameControl* control);
    static void adjustSuperFruitStar(GameControl* control);
    // The end of a thrown sprite's flight: every list entry that still refers to it goes with it.
    static void forgetFlightOf(GameControl* control, eng::Node* sprite);

    // Super-fruit events: started by a cut super fruit, ended by the modes' send step and clock
    static void superFruitProcDispatch(GameControl* control, FunnySpriteType type);
    static void jetFruitFruitProc(GameControl* control);
    static void frozenFruitProc(GameControl* control);
    static void doubleFruitProc(GameControl* control);
    static void rejuvenationProc(GameControl* control);
    static void superEventOverDispatch(GameControl* control, SuperEventType event);
    static void overJetFruitEvent(GameControl* control);
    // Ends the frozen event only once no fruit and no bomb is in the air.
    static void overFrozenFruitEvent(GameControl* control);
    static void endFrozenEvent(GameControl* control);
    static void overDoubleFruitEvent(GameControl* control);
    // Ends every running event at once, scenery and time scale included, objects in the air or not.
    static void endAllSuperEvents(GameControl* control);

    // The file names come from the asset table; the sizes check it against the catalogue.
    static constexpr const char* const (&_fruitNameArrScheme2)[FRUIT_TYPE_COUNT] = asset::kFruitStems;
    static constexpr const char* const (&_soundFruitName)[FRUIT_TYPE_COUNT] = asset::kFruitCutSounds;
    static const int _FruitColorArr[FRUIT_TYPE_COUNT];
    static constexpr const char* const (&_FruitColorFileArr)[kColorFileCount] = asset::kJuicePictures;
    static constexpr const char* const (&_FruitStarFileArr)[kSuperFruitCount] = asset::kSuperStarPictures;
    static constexpr const char* _juiceParticleFile = asset::kJuiceParticles;
    static constexpr const char* _starParticleFile = asset::kStarParticles;
    static std::string _soundFruitResource[WARRIOR_COUNT][FRUIT_TYPE_COUNT];
    static int32_t _fruit_no;
    static bool _isPreLoad;
    static FunnySpriteManger* _instance;

private:
    FunnySpriteManger() = default;
    static void buildSoundResource();
    void throwOne(WarriorIndex warrior, GameControl* control, int zOrder, FunnySpriteType type, bool super,
                  bool onFruitManager, float& maxTime);

    eng::SpriteFrameCache* _frameCache = nullptr;  // not owned
};
