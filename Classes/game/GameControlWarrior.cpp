// GameControl: creating the two warriors.

#include "app/ScreenAdaptation.h"
#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "warrior/CatSpriteManager.h"

namespace {

// The warriors are drawn at 0.8 of their skeleton size, times the screen's uniform scale.
constexpr float kWarriorScale = 0.8f;

}  // namespace

// Places the warriors at one and three quarters of the visible width. With a width of 800 and an
// origin of 0 they stand at x 200 and 600.
void GameControl::CreatCatSprine() {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    const float ground = ScreenAdaptation::getYWithWinScale(static_cast<float>(uHightBgBottom), this);
    const float xs[WARRIOR_COUNT] = {_visibleOrigin.x + _visibleSize.width / 4,
                                     _visibleOrigin.x + 3 * _visibleSize.width / 4};
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        const auto warrior = static_cast<WarriorIndex>(w);
        eng::SkeletonAnimation* skeleton = cats->CreateCatSkeleton(this, warrior);
        if (!skeleton) {
            eng::logError("warrior %s could not be created", CatSpriteManager::getWarriorByIndex(warrior));
            // A warrior that could not be made is left out and the loop goes on, so the other one
            // still appears.
            continue;
        }
        cats->changeWarriorAnimation(this, warrior, ANIMATION_STAND);
        const float scale = kWarriorScale * ScreenAdaptation::getUniformScale();
        skeleton->setScale(scale);
        const float height = skeleton->getContentSize().height;
        // The content size does not include the scale, so the height is multiplied by it here. A
        // skeleton 200 high at scale 0.8 is placed 200 * 0.8 / 2 = 80 above the ground line.
        skeleton->setPosition(xs[w], _visibleOrigin.y + height * scale / 2 + ground);
        addChild(skeleton, 1);
    }
}
