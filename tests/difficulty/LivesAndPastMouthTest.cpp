/*
 * Covers two rules of the layer: lives stay between zero and three with matching icons, and an
 * object that has flown too far past its warrior is dropped. The first is driven through resetHP,
 * descHP and incHP, with the icons compared along the way. The second places one object at a
 * chosen distance from the warrior's mouth and hands it to fruitFpsProtect.
 */
#include <gtest/gtest.h>

#include "eng/base/Ref.h"
#include "fruit/FunnySprite.h"
#include "eng/scene/Sprite.h"
#include "support/WarriorLayerFixture.h"
#include "warrior/CatSpriteManager.h"
#include "support/CaseNames.h"

namespace {

class Lives : public WarriorLayerTest {
protected:
    void SetUp() override { startLayer(); }

    // The two icons of a slot show in opposition: with one life, slot 0 shows the full icon and
    // slots 1 and 2 the lost one.
    void expectIcons(uint32_t lives) {
        for (uint32_t slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(layer->_hpIcons[slot]->isVisible(), slot < lives) << "slot " << slot;
            EXPECT_EQ(layer->_hpLostIcons[slot]->isVisible(), slot >= lives) << "slot " << slot;
        }
    }
};

TEST_F(Lives, LosingAndWinningBackLivesSwapsTheirIcons) {
    layer->resetHP();
    EXPECT_EQ(layer->getHP(), 3u);
    expectIcons(3);

    // The counter is unsigned, so a condition such as left >= 0 would hold forever; the loop
    // leaves once zero has been checked.
    for (uint32_t left = 2;; --left) {
        layer->descHP();
        EXPECT_EQ(layer->getHP(), left);
        expectIcons(left);
        if (left == 0) break;
    }
    layer->descHP();
    EXPECT_EQ(layer->getHP(), 0u) << "no life below zero";
    expectIcons(0);

    layer->incHP();
    EXPECT_EQ(layer->getHP(), 1u);
    expectIcons(1);
    layer->incHP();
    layer->incHP();
    layer->incHP();
    EXPECT_EQ(layer->getHP(), 3u) << "no life above three";
    expectIcons(3);
}

struct PastCase {
    const char* name;
    WarriorIndex warrior;
    FunnySpriteType type;
    float offsetFromMouth;
    bool dropped;
};

void PrintTo(const PastCase& c, std::ostream* os) {
    *os << c.name;
}

class PastMouth : public WarriorLayerTest, public ::testing::WithParamInterface<PastCase> {
protected:
    void SetUp() override { startLayer(); }
};

TEST_P(PastMouth, DropsOnlyObjectsMoreThan25PointsPastTheirWarrior) {
    const PastCase& c = GetParam();
    const float mouthX = CatSpriteManager::getInstance()->GetMouthPoint(layer, c.warrior).x;
    // The reference held here keeps the object valid for the checks after a list has let go of it.
    eng::RefPtr<FunnySprite> object(FunnySprite::create());
    object->setType(c.type);
    object->setWarrior(c.warrior);
    eng::Sprite* picture = eng::Sprite::create();
    picture->setPosition(mouthX + c.offsetFromMouth, 200);
    object->setFruit(picture);
    eng::Array* list = c.type == FRUIT_BOMB ? layer->_bombArray : layer->_fruitArray;
    eng::Array* other = c.type == FRUIT_BOMB ? layer->_fruitArray : layer->_bombArray;
    list->addObject(object.get());
    other->addObject(object.get());

    bool removed = false;
    layer->fruitFpsProtect(removed, object.get());
    EXPECT_EQ(removed, c.dropped) << c.name;
    EXPECT_EQ(list->containsObject(object.get()), !c.dropped) << c.name;
    EXPECT_TRUE(other->containsObject(object.get())) << c.name << ": only its own list changes";
}

// The sign gives the side of the mouth. Past the samurai means a smaller x and past the cowboy a
// larger one, so -26 is dropped for the first and kept for the second. The margin itself still
// counts as inside: -25 stays.
INSTANTIATE_TEST_SUITE_P(
    Objects, PastMouth,
    ::testing::Values(PastCase{"bomb well past the samurai", WARRIOR_WUSHI, FRUIT_BOMB, -26, true},
                      PastCase{"bomb just at the margin", WARRIOR_WUSHI, FRUIT_BOMB, -25, false},
                      PastCase{"bomb still coming", WARRIOR_WUSHI, FRUIT_BOMB, 30, false},
                      PastCase{"fruit past the cowboy", WARRIOR_NIUZAI, FRUIT_APPLE, 26, true},
                      PastCase{"fruit on the cowboy's far side", WARRIOR_NIUZAI, FRUIT_APPLE, -26, false},
                      PastCase{"super fruit past the samurai", WARRIOR_WUSHI, FRUIT_SUPER_PEAR, -40, true}),
                         PrintedCaseName());

}  // namespace
