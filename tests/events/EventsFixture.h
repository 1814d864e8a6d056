#pragma once

#include <string>
#include <vector>

#include "app/Director.h"
#include "base/Containers.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "fruit/SuperEventTally.h"
#include "game/GameModeInterface.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "support/WarriorLayerFixture.h"
#include "ui/SpeciallyEffect.h"
#include "ui/TextBMFont.h"
#include "warrior/CatSpriteManager.h"

// A running game of one mode on a real layer, with its rules object made but not started, a time
// label of its own, and helpers to place objects by hand and to read the floating texts.
class ModeLayerTest : public WarriorLayerTest {
protected:
    static constexpr float kSide = 40;

    void startMode(GameMode gameMode) {
        startLayer(480, 800, gameMode);
        GameControl::setGameStateRun();
        layer->resetHP();
        layer->resetdifficulty();
        layer->createGameModeInterface(gameMode);
        mode = layer->_gameMode;
        timeLabel = eng::ui::TextBMFont::create();
        layer->addChild(timeLabel);
        layer->_modeTimeLable = timeLabel;
        FruitTally::current().reset();
        SuperEventTally::current().reset();
        SpeciallyEffect::getInstance()->clearRunEndAnimations();
        heard.clear();
    }

    // An object of `type` thrown at `warrior`, its centre `dx` points right of the mouth.
    FunnySprite* place(FunnySpriteType type, WarriorIndex warrior, float dx, float dy = 10) {
        eng::Sprite* sprite = eng::Sprite::create();
        sprite->setContentSize(eng::Size(kSide, kSide));
        sprite->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        sprite->setPosition(CatSpriteManager::getInstance()->GetMouthPoint(layer, warrior) + eng::Vec2(dx, dy));
        layer->addChild(sprite, 3);
        FunnySprite* object = FunnySprite::create();
        object->setFruit(sprite);
        object->setType(type);
        object->setWarrior(warrior);
        object->setSendSpeed(eng::Vec2(warrior == WARRIOR_WUSHI ? -300.0f : 300.0f, 400));
        FunnySpriteManger::addFruitToArray(layer, type, object);
        if (FunnySpriteManger::isSuperFruit(type)) {
            layer->_starArray->addObject(object);
        }
        return object;
    }

    void setState(WarriorIndex warrior, CatSpriteState state) {
        CatSpriteManager::getInstance()->changeCatState(layer, warrior, state);
    }

    // The floating texts (bitmap labels placed directly on the layer) now on screen.
    std::vector<eng::Label*> floatingTexts() const {
        std::vector<eng::Label*> texts;
        for (eng::Node* child : layer->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) {
                texts.push_back(label);
            }
        }
        return texts;
    }

    eng::Label* floatingText(const std::string& text) const {
        for (eng::Label* label : floatingTexts()) {
            if (label->getString() == text) return label;
        }
        return nullptr;
    }

    double now() const { return eng::Director::getInstance().getTotalTime(); }

    void emptyTheAir() {
        layer->_fruitArray->removeAllObjects();
        layer->_bombArray->removeAllObjects();
    }

    eng::RefPtr<GameModeInterface> mode;
    eng::ui::TextBMFont* timeLabel = nullptr;
};
