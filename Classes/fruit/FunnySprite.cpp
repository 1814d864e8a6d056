/*
 * Builds autoreleased records of thrown objects, whose setters hold the sprite and star by counted
 * reference; a caller that keeps a record past the pool must retain it.
 */
#include "fruit/FunnySprite.h"

#include "eng/scene/ParticleSystem.h"
#include "eng/scene/Sprite.h"

FunnySprite::FunnySprite() = default;
FunnySprite::~FunnySprite() = default;

FunnySprite* FunnySprite::create() {
    auto* object = new FunnySprite();
    object->init();
    object->autorelease();
    return object;
}

void FunnySprite::setFruit(eng::Sprite* fruit) { _fruit = fruit; }

void FunnySprite::setAsterism(eng::ParticleSystem* star) { _asterism = star; }

bool FunnySprite::isOnScreen() const { return _fruit && _fruit->getParent() != nullptr; }
