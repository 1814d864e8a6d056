/*
 * Tests a thrown object's picture box against the two warriors' mouth rectangles, which are
 * fetched once per walk and passed in.
 */
#include "game/JudgeWalk.h"

#include "eng/scene/Sprite.h"
#include "warrior/CatSpriteManager.h"

namespace judgewalk {

Ranges attackRanges(GameControl* layer) {
    CatSpriteManager* cats = CatSpriteManager::getInstance();
    // The order matters, since ranges.of is indexed by WarriorIndex: the samurai's rectangle comes
    // first.
    return Ranges{{cats->getMouthRect(layer, WARRIOR_WUSHI), cats->getMouthRect(layer, WARRIOR_NIUZAI)}};
}

bool meetsOwnRange(const FunnySprite& object, const Ranges& ranges) {
    const eng::Sprite* picture = object.getFruit();
    const WarriorIndex target = object.getWarrior();
    // The target is checked before it serves as an index into the two ranges.
    return picture && (target == WARRIOR_WUSHI || target == WARRIOR_NIUZAI) &&
           picture->getBoundingBox().intersectsRect(ranges.of[target]);
}

std::optional<WarriorIndex> firstRangeMet(const FunnySprite& object, const Ranges& ranges) {
    const eng::Sprite* picture = object.getFruit();
    if (picture) {
        const eng::Rect box = picture->getBoundingBox();
        for (WarriorIndex warrior : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
            if (box.intersectsRect(ranges.of[warrior])) return warrior;
        }
    }
    return std::nullopt;
}

}  // namespace judgewalk
