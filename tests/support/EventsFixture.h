#pragma once

#include <string>
#include <vector>

#include "eng/app/Director.h"
#include "fruit/SuperEventTally.h"
#include "eng/scene/Label.h"
#include "support/ModeRulesFixture.h"
#include "ui/SpeciallyEffect.h"
#include "eng/ui/TextBMFont.h"

// A running game of one mode with a time label of its own, super fruit that wear their star, and
// helpers to read the floating texts.
class ModeLayerTest : public ModeRulesTest {
protected:
    void startMode(GameMode gameMode) {
        startRules(gameMode);
        timeLabel = eng::ui::TextBMFont::create();
        layer->addChild(timeLabel);
        layer->_modeTimeLable = timeLabel;
        SuperEventTally::current().reset();
        SpeciallyEffect::getInstance()->clearRunEndAnimations();
    }

    FunnySprite* place(FunnySpriteType type, WarriorIndex warrior, float dx, float dy = 10) {
        FunnySprite* object = ModeRulesTest::place(type, warrior, dx, dy);
        if (FunnySpriteManger::isSuperFruit(type)) {
            layer->_starArray->addObject(object);
        }
        return object;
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

    eng::ui::TextBMFont* timeLabel = nullptr;
};
