/*
 * Checks how the event dispatcher routes touches and keys to listeners bound to nodes. The fixture
 * puts a layer with an all-at-once listener below a button with a one-by-one listener; both append
 * what they hear to one list, so comparing that list checks order as well as delivery. Tests feed
 * fingers, each an id and a place, through dispatchTouches by phase. The dispatcher remembers
 * fingers from one call to the next, so an end is heard only for a finger that has begun.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"

namespace {

using enginetest::EngineFixture;
using Fingers = std::vector<std::pair<int, eng::Vec2>>;

// A layer with the game's all-at-once listener and, above it, a button with a one-by-one listener
// that claims touches inside its rectangle.
class TouchRoutingTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because it provides the scene that the nodes are added to.
        EngineFixture::SetUp();
        layer = eng::Node::create();
        scene->addChild(layer.get(), 0);
        button = eng::Node::create();
        // The higher z draws the button over the layer, and that order decides who hears a touch
        // first.
        scene->addChild(button.get(), 1);

        game = eng::EventListenerTouchAllAtOnce::create();
        game->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event*) { note("game began", t); };
        game->onTouchesMoved = [this](const std::vector<eng::Touch*>& t, eng::Event*) { note("game moved", t); };
        game->onTouchesEnded = [this](const std::vector<eng::Touch*>& t, eng::Event*) { note("game ended", t); };
        game->onTouchesCancelled = [this](const std::vector<eng::Touch*>& t, eng::Event*) {
            note("game cancelled", t);
        };
        dispatcher().addEventListenerWithSceneGraphPriority(game.get(), layer.get());

        tap = eng::EventListenerTouchOneByOne::create();
        tap->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            // The returned value claims the touch: later phases go to this listener just for
            // fingers it accepted here. A finger at (300, 300) is turned down and leaves no line.
            const bool inside = eng::Rect(0, 0, 100, 100).containsPoint(t->getLocation());
            if (inside) heard.push_back("button began " + std::to_string(t->getId()));
            return inside;
        };
        tap->onTouchMoved = [this](eng::Touch* t, eng::Event*) { heard.push_back("button moved " + std::to_string(t->getId())); };
        tap->onTouchEnded = [this](eng::Touch* t, eng::Event*) { heard.push_back("button ended " + std::to_string(t->getId())); };
        tap->onTouchCancelled = [this](eng::Touch* t, eng::Event*) {
            heard.push_back("button cancelled " + std::to_string(t->getId()));
        };
        dispatcher().addEventListenerWithSceneGraphPriority(tap.get(), button.get());
    }
    void TearDown() override {
        // The references go before the base tears down, so that none of these objects is held past
        // it by the test.
        game.reset();
        tap.reset();
        layer.reset();
        button.reset();
        EngineFixture::TearDown();
    }

    static eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

    // Writes one line for each call, not for each touch, so a batch of fingers 1 and 2 gives "game
    // began 1 2" and shows how touches were grouped.
    void note(const std::string& what, const std::vector<eng::Touch*>& touches) {
        std::string line = what;
        for (eng::Touch* t : touches) line += " " + std::to_string(t->getId());
        heard.push_back(line);
    }

    std::vector<std::string> heard;
    eng::RefPtr<eng::Node> layer, button;
    eng::RefPtr<eng::EventListenerTouchAllAtOnce> game;
    eng::RefPtr<eng::EventListenerTouchOneByOne> tap;
};

TEST_F(TouchRoutingTest, SwallowingListenerHidesItsTouchesFromTheListenersBelow) {
    tap->setSwallowTouches(true);
    // Finger 1 lands in the button and finger 2 beside it. Each dispatch is split between the
    // listeners, the button first, so the game's batch holds 2 alone.
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {50, 50}}, {2, {300, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::MOVED, Fingers{{1, {60, 60}}, {2, {310, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::ENDED, Fingers{{1, {60, 60}}, {2, {310, 300}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"button began 1", "game began 2", "button moved 1", "game moved 2",
                                               "button ended 1", "game ended 2"}));
}

TEST_F(TouchRoutingTest, NonSwallowingListenerLetsItsTouchThrough) {
    // Swallowing is off unless a test switches it on, so the claimed finger also reaches the game,
    // after the button.
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {50, 50}}});
    dispatcher().dispatchTouches(eng::TouchPhase::ENDED, Fingers{{1, {50, 50}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"button began 1", "game began 1", "button ended 1", "game ended 1"}));
}

TEST_F(TouchRoutingTest, SwallowedTouchStaysHiddenAfterItsListenerIsGone) {
    tap->setSwallowTouches(true);
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {50, 50}}});
    // The swallow belongs to the touch and lasts until it ends. If it went with the listener, the
    // game would hear the end of a touch whose start it never got.
    dispatcher().removeEventListener(tap.get());
    dispatcher().dispatchTouches(eng::TouchPhase::ENDED, Fingers{{1, {50, 50}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"button began 1"}));
}

TEST_F(TouchRoutingTest, SharedTouchesAreTheFingersDownThatNoButtonTook) {
    tap->setSwallowTouches(true);
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {50, 50}}, {2, {300, 300}}, {3, {200, 400}}});
    dispatcher().pauseEventListenersForTarget(layer.get());
    // Heard by nobody while paused, yet down or up all the same.
    dispatcher().dispatchTouches(eng::TouchPhase::ENDED, Fingers{{3, {200, 400}}});
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{4, {350, 100}}});
    dispatcher().dispatchTouches(eng::TouchPhase::MOVED, Fingers{{2, {320, 310}}});
    // Finger 1 was swallowed and finger 3 lifted; 2 has moved to 320 and 4 came down during the
    // pause. The cast drops the decimals that to_string writes for a float.
    std::vector<std::string> down;
    for (const eng::Touch* t : dispatcher().getSharedTouches()) {
        down.push_back(std::to_string(t->getId()) + "@" + std::to_string(static_cast<int>(t->getLocation().x)));
    }
    EXPECT_EQ(down, (std::vector<std::string>{"2@320", "4@350"}));
}

// A handler that counts the fingers on the screen while it hears some lift must not count those.
TEST_F(TouchRoutingTest, LiftingFingersAreNoLongerSharedWhileTheirEndIsHeard) {
    std::vector<int> downWhileLifting;
    auto countDown = [&](const std::vector<eng::Touch*>&, eng::Event*) {
        // Each call starts afresh, so the list tells what was down at the last one. It holds 1 and
        // 3 after the first lift; finding it empty at the end thus also proves that the cancel was
        // heard.
        downWhileLifting.clear();
        for (const eng::Touch* t : dispatcher().getSharedTouches()) downWhileLifting.push_back(t->getId());
    };
    game->onTouchesEnded = countDown;
    game->onTouchesCancelled = countDown;
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}, {2, {350, 300}}, {3, {400, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::ENDED, Fingers{{2, {350, 300}}});
    EXPECT_EQ(downWhileLifting, (std::vector<int>{1, 3}));
    dispatcher().dispatchTouches(eng::TouchPhase::CANCELLED, Fingers{{1, {300, 300}}, {3, {400, 300}}});
    EXPECT_TRUE(downWhileLifting.empty());
}

TEST_F(TouchRoutingTest, PausedListenersHearNothingUntilResumed) {
    dispatcher().pauseEventListenersForTarget(layer.get());
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::ENDED, Fingers{{1, {300, 300}}});
    EXPECT_TRUE(heard.empty());
    // Resuming replays nothing: finger 1 came and went during the pause and stays unheard.
    dispatcher().resumeEventListenersForTarget(layer.get());
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{2, {300, 300}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"game began 2"}));
}

TEST_F(TouchRoutingTest, PausingANodePausesItsListenersButNotThoseOfItsChildren) {
    eng::Node* child = eng::Node::create();
    layer->addChild(child);
    auto childListener = eng::EventListenerTouchAllAtOnce::create();
    childListener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event*) { note("child began", t); };
    dispatcher().addEventListenerWithSceneGraphPriority(childListener, child);
    layer->pause();
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"child began 1"}));
}

TEST_F(TouchRoutingTest, NodesDrawnOnTopHearFirstAndMayStopTheEvent) {
    auto top = eng::EventListenerTouchAllAtOnce::create();
    top->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event* e) {
        note("top began", t);
        // The top listener shares the button's node and so comes before the layer's. Stopping the
        // event keeps the game from hearing it; nothing is swallowed here.
        e->stopPropagation();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(top, button.get());
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"top began 1"}));
}

TEST_F(TouchRoutingTest, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    eng::RefPtr<eng::Node> loose = eng::Node::create();
    auto listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event*) { note("loose began", t); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, loose.get());
    // The test still holds the layer, so the game listener goes because of the clean-up and not
    // because the node died.
    layer->removeFromParent();  // clean-up removes the game listener too
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(dispatcher().hasListener(game.get()));
}

TEST_F(TouchRoutingTest, TouchesKeepTheirPreviousAndStartLocations) {
    std::vector<eng::Vec2> seen;
    game->onTouchesMoved = [&](const std::vector<eng::Touch*>& t, eng::Event*) {
        // Previous is the place one move back, start the place of the began phase: after two moves
        // they are (310, 300) and (300, 300).
        seen = {t[0]->getLocation(), t[0]->getPreviousLocation(), t[0]->getStartLocation()};
    };
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::MOVED, Fingers{{1, {310, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::MOVED, Fingers{{1, {320, 305}}});
    EXPECT_EQ(seen, (std::vector<eng::Vec2>{{320, 305}, {310, 300}, {300, 300}}));
}

TEST_F(TouchRoutingTest, EndsOfUnknownFingersAndRepeatedStartsAreIgnored) {
    dispatcher().dispatchTouches(eng::TouchPhase::ENDED, Fingers{{9, {300, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"game began 1"}));
}

TEST_F(TouchRoutingTest, CancelAllTouchesCancelsEveryFingerStillDownOnce) {
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {50, 50}}, {2, {300, 300}}});
    // Finger 2 is up before the cancel and gets none. Finger 1 was claimed but not swallowed, so
    // both listeners hear its cancel; the second call finds no finger left.
    dispatcher().dispatchTouches(eng::TouchPhase::ENDED, Fingers{{2, {300, 300}}});
    heard.clear();
    dispatcher().cancelAllTouches();
    dispatcher().cancelAllTouches();
    EXPECT_EQ(heard, (std::vector<std::string>{"button cancelled 1", "game cancelled 1"}));
}

TEST_F(TouchRoutingTest, SceneReplacementCancelsFingersOfTheOldScene) {
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    director().replaceScene(eng::Scene::create());
    // The frame lets the replacement take place. The old scene's listener still hears the cancel,
    // so it isn't left with a finger that never lifts.
    runFrames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"game began 1", "game cancelled 1"}));
}

TEST_F(TouchRoutingTest, KeyboardListenersHearPressesAndReleases) {
    std::vector<std::string> keys;
    auto keyboard = eng::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](eng::KeyCode k, eng::Event*) { keys.push_back("down " + std::to_string(int(k))); };
    keyboard->onKeyReleased = [&](eng::KeyCode k, eng::Event*) { keys.push_back("up " + std::to_string(int(k))); };
    dispatcher().addEventListenerWithSceneGraphPriority(keyboard, layer.get());
    dispatcher().dispatchKey(eng::KeyCode::KEY_BACK, true);
    dispatcher().dispatchKey(eng::KeyCode::KEY_BACK, false);
    layer->pause();
    // This release falls into the pause and is dropped, which leaves two lines. The 1 in them is
    // the key code's number.
    dispatcher().dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_EQ(keys, (std::vector<std::string>{"down 1", "up 1"}));
}

TEST_F(TouchRoutingTest, ListenerMayRemoveItselfWhileHandling) {
    eng::EventListener* self = game.get();
    // The handler gets a raw pointer, as a RefPtr in the closure would make the listener hold
    // itself. Removing it here drops the last reference while the handler runs, and the dispatcher
    // has to cope with that.
    game->onTouchesBegan = [this, self](const std::vector<eng::Touch*>& t, eng::Event*) {
        note("game began", t);
        dispatcher().removeEventListener(self);
    };
    game.reset();  // the dispatcher now holds the only reference
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{1, {300, 300}}});
    dispatcher().dispatchTouches(eng::TouchPhase::BEGAN, Fingers{{2, {300, 300}}});
    EXPECT_EQ(heard, (std::vector<std::string>{"game began 1"}));
}

}  // namespace
