#include "game/JudgeWalk.h"

#include "eng/scene/Sprite.h"
#include "warrior/CatSpriteManager.h"

namespace judgewalk {

Ranges attackRanges(GameControl* layer) {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    return Ranges{{cats->getMouthRect(layer, WARRIOR_WUSHI), cats->getMouthRect(layer, WARRIOR_NIUZAI)}};
}

bool meetsOwnRange(const FunnySprite& object, const Ranges& ranges) {
    const eng::Sprite* picture = object.getFruit();
    const WarriorIndex target = object.getWarrior();
    return picture && (target == WARRIOR_WUSHI || target == WARRIOR_NIUZAI) &&
           picture->getBoundingBox().intersectsRect(ranges.of[target]);
}

}  // namespace judgewalk
