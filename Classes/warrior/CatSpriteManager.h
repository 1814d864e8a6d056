#pragma once

#include <cstddef>
#include <cstdint>

#include "common/AssetPaths.h"
#include "common/GameEnums.h"
#include "eng/base/Ref.h"
#include "eng/math/Math.h"

namespace eng {
class SkeletonAnimation;
}
class GameControl;

// The two skeletal warriors: their creation, animations, idle/attack/dead state machine, the
// side touch counts that drive it, and the mouth point and attack range the rest of the game aims at.
class CatSpriteManager : public eng::Ref {
public:
    using StateFun = void (CatSpriteManager::*)(GameControl* control, WarriorIndex warrior);
    static constexpr std::size_t kPathBufferSize = 128;
    static constexpr int kStateCount = 3;
    static constexpr int kAnimationCount = 5;

    static CatSpriteManager* getInstance();
    static CatSpriteManager* create();
    // The manager lives for the process; nothing to release.
    static void releaseInstance() {}
    bool init();

    eng::SkeletonAnimation* CreateCatSkeleton(GameControl* control, WarriorIndex warrior);
    static void getJsonFilePath(char (&buffer)[kPathBufferSize], WarriorIndex warrior);
    static void getAltasFilePath(char (&buffer)[kPathBufferSize], WarriorIndex warrior);
    void changeWarriorAnimation(GameControl* control, WarriorIndex warrior, AnimationIndex index);

    void registerStateFun(CatSpriteState state, StateFun fun);
    bool registerAllStateFun();
    // Always runs the entry action, also when the state does not change.
    void changeCatState(GameControl* control, WarriorIndex warrior, CatSpriteState state);
    CatSpriteState getCatState(GameControl* control, WarriorIndex warrior) const;
    void warriorStateProc(GameControl* control, WarriorIndex warrior);
    void changeIdleStateProc(GameControl* control, WarriorIndex warrior);
    void changeActStateProc(GameControl* control, WarriorIndex warrior);
    void changeDieStateProc(GameControl* control, WarriorIndex warrior);

    eng::Vec2 GetMouthPoint(GameControl* control, WarriorIndex warrior) const;
    eng::Rect getMouthRect(GameControl* control, WarriorIndex warrior) const;
    static const char* getWarriorByIndex(WarriorIndex warrior);

    void addLeftTouch(GameControl* control);
    void addRightTouch(GameControl* control);
    // A count already at 0 stays 0 and logs the error.
    void subLeftTouch(GameControl* control);
    void subRightTouch(GameControl* control);
    uint16_t getLeftTouch(GameControl* control) const;
    uint16_t getRightTouch(GameControl* control) const;

    static constexpr const char* const (&_warriorNameArr)[WARRIOR_COUNT] = asset::kWarriorNames;
    static const char* const _animationArr[kAnimationCount];

private:
    CatSpriteManager() = default;
    StateFun _stateFun[kStateCount] = {};
};
