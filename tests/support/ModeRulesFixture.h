#pragma once

#include "eng/base/Containers.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameModeInterface.h"
#include "eng/scene/Sprite.h"
#include "support/WarriorLayerFixture.h"
#include "warrior/CatSpriteManager.h"

// A running game of one mode on a real layer, its rules object made but not started, with objects
// placed by hand around the warriors' mouths instead of thrown, so each rule can be looked at in
// one frame.
class ModeRulesTest : public WarriorLayerTest {
protected:
    static constexpr float kSide = 40;

    void startRules(GameMode gameMode) {
        startLayer(480, 800, gameMode);
        GameControl::setGameStateRun();
        layer->resetHP();
        layer->resetdifficulty();
        layer->createGameModeInterface(gameMode);
        mode = layer->_gameMode;
        FruitTally::current().reset();
        heard.clear();
    }

    // An object of `type` thrown at `warrior`, its centre `dx` points right of the mouth and
    // `dy` above it.
    FunnySprite* place(FunnySpriteType type, WarriorIndex warrior, float dx, float dy = 10) {
        eng::Sprite* sprite = eng::Sprite::create();
        sprite->setContentSize(eng::Size(kSide, kSide));
        sprite->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        sprite->setPosition(mouth(warrior) + eng::Vec2(dx, dy));
        layer->addChild(sprite, 3);
        FunnySprite* object = FunnySprite::create();
        object->setFruit(sprite);
        object->setType(type);
        object->setWarrior(warrior);
        object->setSendSpeed(eng::Vec2(warrior == WARRIOR_WUSHI ? -300.0f : 300.0f, 400));
        FunnySpriteManger::addFruitToArray(layer, type, object);
        return object;
    }

    eng::Vec2 mouth(WarriorIndex warrior) const {
        return CatSpriteManager::getInstance()->GetMouthPoint(layer, warrior);
    }

    void setState(WarriorIndex warrior, CatSpriteState state) {
        CatSpriteManager::getInstance()->changeCatState(layer, warrior, state);
    }

    CatSpriteState state(WarriorIndex warrior) const {
        return CatSpriteManager::getInstance()->getCatState(layer, warrior);
    }

    // The layer's own rules object, so the layer's forwarders reach it.
    eng::RefPtr<GameModeInterface> mode;
};
