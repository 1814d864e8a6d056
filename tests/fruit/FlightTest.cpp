/*
 * Drives objects thrown at a warrior, one frame at a time, and checks where their pictures, their
 * stars and their list entries end up. An object lives in the layer's fruit or bomb list while it
 * can still be judged, and its picture is a child of the layer that may outlast that entry. A
 * super fruit is also in the star list, and its star is a separate child of the layer that has to
 * be moved and removed along with it. Some tests build such a fruit by hand and call one step of
 * the flight directly; others throw real batches from a fixed random seed and step until they are
 * gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "eng/action/Actions.h"
#include "eng/base/Containers.h"
#include "course/GameCourse.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "eng/app/Director.h"
#include "eng/scene/ParticleSystem.h"
#include "eng/scene/Sprite.h"
#include "eng/schedule/Scheduler.h"
#include "support/WarriorLayerFixture.h"
#include "warrior/CatSpriteManager.h"

namespace {

class FlightTest : public WarriorLayerTest {
protected:
    // startLayer() comes first because the later calls use the layer. The tally is reached through
    // a shared current() object, so it is zeroed here: counts left by an earlier test would upset
    // the exact comparison with the number thrown.
    void SetUp() override {
        startLayer();
        GameControl::setGameStateRun();
        layer->resetdifficulty();
        FruitTally::current().reset();
    }

    // A super fruit in flight at the samurai, with its star, as a throw leaves it.
    FunnySprite* flyingSuperFruit() {
        eng::Sprite* sprite = eng::Sprite::create();
        sprite->setContentSize(eng::Size(40, 40));
        sprite->setPosition(mouthOf(WARRIOR_WUSHI) + eng::Vec2(30, 10));
        layer->addChild(sprite, 3);
        FunnySprite* object = FunnySprite::create();
        object->setFruit(sprite);
        object->setType(FRUIT_SUPER_POMEGRANATE);
        object->setWarrior(WARRIOR_WUSHI);
        // The fruit list and the star list are filled separately, so a fruit can leave the first
        // and stay in the second. The tests below depend on that state.
        FunnySpriteManger::addFruitToArray(layer, FRUIT_SUPER_POMEGRANATE, object);
        layer->_starArray->addObject(object);
        eng::ParticleConfig glitter;
        glitter.maxParticles = 8;
        eng::ParticleSystem* star = eng::ParticleSystem::createWithConfig(glitter);
        // The star hangs on the layer, not on the sprite, at a lower z order (1 against 3). Moving
        // or removing the sprite therefore does nothing to the star by itself.
        layer->addChild(star, 1);
        object->setAsterism(star);
        return object;
    }

    eng::Vec2 mouthOf(WarriorIndex warrior) const {
        return CatSpriteManager::getInstance()->GetMouthPoint(layer, warrior);
    }
};

}  // namespace

// Thrown objects fly before anything at the game layer's priority judges where they are, also when
// the fruit scheduler was made after it was scheduled (a new game layer built over a running one).
TEST_F(FlightTest, ThrownObjectsFlyBeforeTheGameLayerJudgesThemWhicheverWasScheduledFirst) {
    std::vector<std::string> order;
    eng::Node* judge = eng::Node::create();
    eng::Node* flight = eng::Node::create();
    judge->retain();
    flight->retain();
    eng::Scheduler* director = eng::Director::getInstance().getScheduler();
    director->scheduleUpdate(judge, UPDATE_ORDER_GAME_LAYER, false, [&](float) { order.push_back("judge"); });
    // Making the fruit scheduler again after the judge is scheduled gives the unfavourable order:
    // the judge was there first, so only priority can put the flight ahead of it.
    FunnySpriteManger::releaseFruitScheduler(layer);
    FunnySpriteManger::initFruitScheduler(layer);
    layer->_fruitScheduler->scheduleUpdate(flight, 0, false, [&](float) { order.push_back("flight"); });
    step();
    // Comparing the whole vector also proves that each callback ran exactly once in the frame.
    EXPECT_EQ(order, (std::vector<std::string>{"flight", "judge"}));
    // Both callbacks hold a reference to the local order vector, so they must be unscheduled
    // before the test returns.
    director->unscheduleUpdate(judge);
    layer->_fruitScheduler->unscheduleUpdate(flight);
    judge->release();
    flight->release();
}

TEST_F(FlightTest, TheStarFollowsItsFruit) {
    FunnySprite* fruit = flyingSuperFruit();
    fruit->getFruit()->setPosition(300, 420);
    FunnySpriteManger::adjustSuperFruitStar(layer);
    EXPECT_EQ(fruit->getAsterism()->getPosition(), eng::Vec2(300, 420));
}

TEST_F(FlightTest, ASuperFruitDroppedPastItsWarriorTakesItsStarAlongAtTheEndOfItsFlight) {
    // The references keep fruit and star alive after the layer lets go of them, so that their
    // parents can still be read below.
    eng::RefPtr<FunnySprite> fruit = flyingSuperFruit();
    eng::RefPtr<eng::ParticleSystem> star = fruit->getAsterism();
    eng::Sprite* sprite = fruit->getFruit();

    // Far past the samurai's mouth: the layer drops it from the fruit list without judging it.
    sprite->setPosition(mouthOf(WARRIOR_WUSHI) - eng::Vec2(60, 0));
    bool removed = false;
    layer->fruitFpsProtect(removed, fruit.get());
    ASSERT_TRUE(removed);
    // Leaving the fruit list must not take the fruit out of the star list yet: the end of the
    // flight, played by the next call, still has to find the star there.
    EXPECT_TRUE(layer->_starArray->containsObject(fruit.get()));

    layer->spriteActionOverUpdate(sprite, fruit->getFruitNo(), fruit->getType());
    EXPECT_EQ(sprite->getParent(), nullptr);
    EXPECT_EQ(star->getParent(), nullptr);
    EXPECT_EQ(layer->_starArray->count(), 0u);
    EXPECT_EQ(fruit->getAsterism(), nullptr);
}

TEST_F(FlightTest, AStarNeverOutlivesItsSpriteOnScreen) {
    eng::RefPtr<FunnySprite> fruit = flyingSuperFruit();
    eng::RefPtr<eng::ParticleSystem> star = fruit->getAsterism();
    // The sprite goes without the end-of-flight call, so the star's regular adjustment has to
    // notice the missing parent and clean up.
    fruit->getFruit()->removeFromParent();
    FunnySpriteManger::adjustSuperFruitStar(layer);
    EXPECT_EQ(star->getParent(), nullptr);
    EXPECT_EQ(layer->_starArray->count(), 0u);
}

TEST_F(FlightTest, PausingFreezesStarsUntintedAndStoppingRemovesEveryStar) {
    FunnySprite* first = flyingSuperFruit();
    FunnySprite* second = flyingSuperFruit();
    first->getAsterism()->setPosition(200, 300);
    FunnySpriteManger::pauseAllFruitStar(layer);
    // The move starts after the pause and needs 0.1 s, while 12 frames at 60 a second last 0.2 s.
    // An unfrozen star would have arrived at x 250; a frozen one stays at 200 and gets there only
    // after the resume.
    first->getAsterism()->runAction(eng::MoveBy::create(0.1f, eng::Vec2(50, 0)));
    step(12);
    EXPECT_EQ(first->getAsterism()->getPosition(), eng::Vec2(200, 300));
    // The pause layer's shade greys the stars with everything else.
    EXPECT_EQ(first->getAsterism()->getColor(), eng::Color3B::WHITE);
    FunnySpriteManger::resumeAllFruitStar(layer);
    step(12);
    EXPECT_EQ(first->getAsterism()->getPosition(), eng::Vec2(250, 300));
    EXPECT_EQ(second->getAsterism()->getColor(), eng::Color3B::WHITE);

    eng::RefPtr<eng::ParticleSystem> stars[] = {first->getAsterism(), second->getAsterism()};
    FunnySpriteManger::removeAllFruitStar(layer);
    EXPECT_EQ(layer->_starArray->count(), 0u);
    for (const auto& star : stars) EXPECT_EQ(star->getParent(), nullptr);
}

TEST_F(FlightTest, AThrownBatchFliesAndIsGoneAtTheEnd) {
    for (long seed : {1L, 2L, 3L}) {
        SCOPED_TRACE(seed);
        // A fixed seed makes each batch repeatable, and the trace names the seed that failed.
        srand48(seed);
        const std::size_t childrenBefore = layer->getChildrenCount();
        FunnySpriteManger::getInstance()->addFruits(WARRIOR_NIUZAI, layer, 3);
        const std::size_t thrown = layer->_fruitArray->count() + layer->_bombArray->count();
        ASSERT_GE(thrown, 1u);
        EXPECT_EQ(FruitTally::current().thrown, thrown);
        // Each thrown object adds exactly one child to the layer, so this batch brings no separate
        // star nodes.
        EXPECT_EQ(layer->getChildrenCount(), childrenBefore + thrown);
        EXPECT_GT(layer->getLastRunTime(WARRIOR_NIUZAI), 0);

        // A batch may hold bombs alone, so the first bomb stands in when there is no fruit. The
        // assertion above guarantees that one of the lists has an entry.
        const FunnySprite* first = layer->_fruitArray->count() ? layer->_fruitArray->at<FunnySprite>(0)
                                                               : layer->_bombArray->at<FunnySprite>(0);
        EXPECT_FALSE(first->getFruit()->isVisible()) << "hidden until its delay is over";
        EXPECT_EQ(layer->getLastFruitType(WARRIOR_NIUZAI), first->getType());

        // Ten seconds of frames is longer than any flight.
        step(600);
        EXPECT_EQ(layer->_fruitArray->count(), 0u);
        EXPECT_EQ(layer->_bombArray->count(), 0u);
        EXPECT_EQ(layer->getChildrenCount(), childrenBefore);
        // The tally adds up over throws; without this the next seed's count would include this
        // batch.
        FruitTally::current().reset();
    }
}

TEST_F(FlightTest, TheTutorialThrowsOneScriptedObjectAtATime) {
    struct Case {
        int step;
        FunnySpriteType type;
    };
    for (const Case& c : {Case{COURSE_STEP_CUT_RIGHT, FRUIT_APPLE}, Case{COURSE_STEP_CUT_LEFT, FRUIT_WATERMELON},
                          Case{COURSE_STEP_AVOID_RIGHT, FRUIT_BOMB}, Case{COURSE_STEP_AVOID_LEFT, FRUIT_BOMB},
                          Case{COURSE_STEP_SPARE_APPLE, FRUIT_APPLE}, Case{COURSE_STEP_CUT_EXPLAIN, FRUIT_NONE},
                          Case{COURSE_STEP_PERIOD_OVER, FRUIT_NONE}}) {
        SCOPED_TRACE(c.step);
        srand48(c.step);
        FunnySpriteManger* manager = FunnySpriteManger::getInstance();
        manager->addFruitsCourse(WARRIOR_WUSHI, layer, 3, c.step);
        // The second call comes while the first object is still in flight and must add nothing,
        // hence a count of 1 and not 2.
        manager->addFruitsCourse(WARRIOR_WUSHI, layer, 3, c.step);
        // Steps that throw nothing fall to the fruit list, which must then stay empty.
        eng::Array* list = c.type == FRUIT_BOMB ? layer->_bombArray : layer->_fruitArray;
        ASSERT_EQ(list->count(), c.type == FRUIT_NONE ? 0u : 1u);
        if (c.type != FRUIT_NONE) {
            const FunnySprite* object = list->at<FunnySprite>(0);
            EXPECT_EQ(object->getType(), c.type);
            // The scripted object's picture does not run on the layer's fruit action manager,
            // unlike what a reader might assume from the other fruit.
            EXPECT_NE(object->getFruit()->getActionManager(), layer->_fruitActionManager);
            EXPECT_EQ(layer->getLastFruitType(WARRIOR_WUSHI), c.type);
        }
        EXPECT_EQ(layer->_starArray->count(), 0u);
        // Flying the object out also empties the list, so the next case starts from zero.
        step(600);
        EXPECT_EQ(list->count(), 0u);
    }
}

TEST_F(FlightTest, APictureFliesOnUntilWhollyOffScreenAfterItsFlightEnds) {
    srand48(4);
    FunnySpriteManger::getInstance()->addFruits(WARRIOR_NIUZAI, layer, 3);
    FunnySpriteManger::getInstance()->addFruits(WARRIOR_WUSHI, layer, 3);
    struct Tracked {
        // Held by reference because the picture's box is still read after the layer has removed
        // it.
        eng::RefPtr<eng::Node> picture;
        bool listed = true;
        bool onScreenWhenUnlisted = false;
    };
    std::vector<Tracked> tracked;
    for (eng::Array* list : {layer->_fruitArray, layer->_bombArray}) {
        for (const auto& item : list->items()) tracked.push_back({static_cast<FunnySprite*>(item.get())->getFruit()});
    }
    ASSERT_GE(tracked.size(), 2u);
    const eng::Rect screen(layer->_visibleOrigin.x, layer->_visibleOrigin.y, layer->_visibleSize.width,
                           layer->_visibleSize.height);
    const auto listed = [this](const eng::Node* picture) {
        for (eng::Array* list : {layer->_fruitArray, layer->_bombArray}) {
            for (const auto& item : list->items()) {
                if (static_cast<FunnySprite*>(item.get())->getFruit() == picture) return true;
            }
        }
        return false;
    };
    for (int frame = 0; frame < 600; ++frame) {
        step();
        for (Tracked& t : tracked) {
            // The flag lets each picture be sampled once, in the first frame after it leaves the
            // lists. A picture that never leaves keeps listed true and fails at the end.
            if (t.listed && !listed(t.picture.get())) {
                t.listed = false;
                // Out of the lists when its centre reaches the edge, as before, but still drawn.
                t.onScreenWhenUnlisted = t.picture->getParent() == layer &&
                                         t.picture->getBoundingBox().intersectsRect(screen);
            }
        }
    }
    for (const Tracked& t : tracked) {
        EXPECT_FALSE(t.listed);
        EXPECT_TRUE(t.onScreenWhenUnlisted);
        EXPECT_EQ(t.picture->getParent(), nullptr);
        // Taken away only where no part of it shows.
        EXPECT_FALSE(t.picture->getBoundingBox().intersectsRect(screen));
    }
}
