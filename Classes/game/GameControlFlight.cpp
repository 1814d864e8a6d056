// GameControl: the end of a flight, the super-fruit stars and the throw sounds.

#include "app/ScreenAdaptation.h"
#include "common/AssetPaths.h"
#include "eng/assets/TextureCache.h"
#include "eng/base/Containers.h"
#include "data/GameParams.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "eng/scene/ParticleSystem.h"
#include "eng/scene/Sprite.h"
#include "ui/GameSound.h"

namespace {

constexpr int kStarZOrder = 1;

}  // namespace

void GameControl::spriteActionOverUpdate(eng::Node* node, int, FunnySpriteType) {
    // The sprite's list entries and star go with it, so nothing can judge or follow a gone sprite.
    FunnySpriteManger::forgetFlightOf(this, node);
    _fragmentArray->removeObject(node);
    node->removeFromParentAndCleanup(true);
}

void GameControl::superStarCallback(eng::Node* node, FunnySprite* object) {
    // Only a super fruit still in flight gets a star; anything else would be left behind.
    if (isGameStoped() || !_starArray->containsObject(object)) {
        return;
    }
    eng::ParticleSystem* star = eng::ParticleSystem::create(FunnySpriteManger::_starParticleFile);
    if (!star) {
        return;
    }
    star->setTexture(eng::TextureCache::getInstance().addImage(
        FunnySpriteManger::getFruitStarFileArr(object->getType())));
    star->setDuration(-1);
    star->setScale(fruitFlashEffectScale * ScreenAdaptation::getUniformScale());
    star->setBlendAdditive(true);
    star->setPosition(node->getPosition());
    addChild(star, kStarZOrder);
    object->setAsterism(star);
}

void GameControl::soundAfterThrowFruite(FunnySpriteType type) {
    GameSound::getInstance()->playEffect(type == FRUIT_BOMB ? asset::kThrowBombSound : asset::kThrowFruitSound);
}

void GameControl::addFlashEffect(eng::ParticleSystem* particle) { _effectNode->addChild(particle, 0); }
