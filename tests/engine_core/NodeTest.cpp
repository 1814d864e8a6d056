/*
 * Tests the scene graph node: its transforms and bounds, the order of its children, drawing, and
 * what becomes of its timers and actions as it is paused, removed or destroyed. Tests that need
 * time to pass step it with runFrames from the engine fixture, so a tick count tells how many
 * frames reached a node. Small node classes defined here write down their calls: LoggedNode puts
 * its draws in a DrawLog that the test owns, and Ticker counts its timer's calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "eng/action/Actions.h"
#include "eng/render/Renderer.h"
#include "eng/schedule/Scheduler.h"

namespace {

using enginetest::EngineFixture;
using enginetest::TrackedNode;
using NodeTest = EngineFixture;

// Turns computed in float leave small errors, and the table gives roots to four decimals, so
// values are compared within 0.001.
void expectNear(const eng::Vec2& actual, const eng::Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << "y";
}

void expectNear(const eng::Rect& actual, const eng::Rect& expected) {
    expectNear(actual.origin, expected.origin);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << "width";
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << "height";
}

// One placement of a node with the results it must give in its parent's space. The name also
// becomes part of the test name, so it has to be unique and made of letters and digits.
struct Geometry {
    const char* name;
    eng::Vec2 position, anchor;
    eng::Size size;
    float scaleX, scaleY, rotation;
    eng::Vec2 localPoint, parentPoint;
    eng::Rect boundingBox;
};

void PrintTo(const Geometry& c, std::ostream* os) {
    *os << c.name;
}

class NodeGeometry : public EngineFixture, public ::testing::WithParamInterface<Geometry> {};

TEST_P(NodeGeometry, MapsPointsAndBoundsIntoTheParent) {
    const Geometry& g = GetParam();
    eng::RefPtr<eng::Node> node = eng::Node::create();
    node->setPosition(g.position);
    node->setAnchorPoint(g.anchor);
    node->setContentSize(g.size);
    node->setScale(g.scaleX, g.scaleY);
    node->setRotation(g.rotation);
    // The anchor is a fraction of the size. In QuarterTurnClockwise it lies at (10, 5), so the
    // point (20, 5) is 10 to its right; the turn makes that 10 below, and the position (100, 100)
    // gives (100, 90).
    expectNear(node->getNodeToParentTransform().apply(g.localPoint), g.parentPoint);
    expectNear(node->getBoundingBox(), g.boundingBox);
}

// ScaledAndTurned pins the order of scale and turn: (1, 0) is first doubled along the node's own x
// axis and then turned to (0, 2). The other order would leave a length of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeGeometry,
    ::testing::Values(
        Geometry{"Plain", {5, 5}, {0, 0}, {10, 10}, 1, 1, 0, {1, 2}, {6, 7}, {5, 5, 10, 10}},
        Geometry{"AnchorTopRight", {0, 0}, {1, 1}, {10, 20}, 1, 1, 0, {0, 0}, {-10, -20}, {-10, -20, 10, 20}},
        Geometry{"NonUniformScale", {1, 1}, {0, 0}, {10, 10}, 2, 0.5f, 0, {1, 1}, {3, 1.5f}, {1, 1, 20, 5}},
        // Clockwise: the local x axis turns to point down.
        Geometry{"QuarterTurnClockwise", {100, 100}, {0.5f, 0.5f}, {20, 10}, 1, 1, 90, {20, 5}, {100, 90},
                 {95, 90, 10, 20}},
        Geometry{"ScaledAndTurned", {0, 0}, {0, 0}, {10, 10}, 2, 1, -90, {1, 0}, {0, 2}, {-10, 0, 10, 20}},
        Geometry{"EighthTurn", {0, 0}, {0.5f, 0.5f}, {2, 2}, 1, 1, 45, {2, 1}, {0.7071f, -0.7071f},
                 {-1.4142f, -1.4142f, 2.8284f, 2.8284f}}),
    [](const ::testing::TestParamInfo<Geometry>& info) { return info.param.name; });

TEST_F(NodeTest, NestedTransformsComposeAndInvert) {
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    parent->setPosition(100, 0);
    parent->setRotation(90);
    parent->setScale(2);
    eng::Node* child = eng::Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The child's origin is (10, 0) in the parent, doubled to (20, 0), turned clockwise to (0,
    // -20) and moved by (100, 0).
    expectNear(child->convertToWorldSpace(eng::Vec2(0, 0)), eng::Vec2(100, -20));
    expectNear(child->convertToWorldSpace(eng::Vec2(0, 5)), eng::Vec2(110, -20));
    expectNear(child->convertToNodeSpace(eng::Vec2(110, -20)), eng::Vec2(0, 5));
}

TEST_F(NodeTest, ChildrenSortByZAndKeepArrivalOrderForEqualZ) {
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    const struct {
        const char* name;
        int z;
    } adds[] = {{"a1", 1}, {"b0", 0}, {"c1", 1}, {"d-1", -1}, {"e0", 0}};
    for (const auto& add : adds) {
        eng::Node* child = eng::Node::create();
        child->setName(add.name);
        parent->addChild(child, add.z);
    }
    auto names = [&] {
        std::vector<std::string> result;
        for (eng::Node* child : parent->getChildren()) result.push_back(child->getName());
        return result;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"d-1", "b0", "e0", "a1", "c1"}));
    // A changed z counts as a new arrival: b0 goes behind both a1 and c1, though it was added
    // before c1.
    parent->getChildByName("b0")->setLocalZOrder(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"d-1", "e0", "a1", "c1", "b0"}));
}

// Records what is drawn, in order, with the state each node was drawn with.
class DrawLog {
public:
    // The two lists grow together, so the state at an index belongs to the name at the same index.
    std::vector<std::string> names;
    std::vector<eng::DrawState> states;
};

class LoggedNode : public eng::Node {
public:
    // The node is autoreleased: the caller must add it to a parent or hold it in a RefPtr. The log
    // is only borrowed and has to live as long as the node may be drawn.
    static LoggedNode* create(const std::string& name, DrawLog& log) {
        auto* node = new LoggedNode();
        node->setName(name);
        node->_log = &log;
        node->autorelease();
        return node;
    }
    void draw(eng::Renderer&, const eng::AffineTransform&, const eng::DrawState& state) override {
        _log->names.push_back(getName());
        _log->states.push_back(state);
    }

private:
    DrawLog* _log = nullptr;
};

class NullRenderer : public eng::Renderer {
public:
    void beginFrame(const eng::Color4B&, const eng::FrameMapping&) override {}
    void drawTriangles(const eng::Texture2D*, const eng::Vertex*, int, const int*, int, eng::BlendMode) override {}
    void endFrame() override {}
    bool saveFrame(const std::string&) override { return false; }
};

// A child's z counts only among its siblings: levelChild at -5 comes before level, yet after root,
// since its whole branch is visited at level's place. hiddenChild is not hidden itself and is
// skipped with its parent.
TEST_F(NodeTest, VisitDrawsChildrenBelowZeroThenTheNodeThenTheRestAndSkipsHiddenBranches) {
    DrawLog log;
    NullRenderer renderer;
    eng::RefPtr<LoggedNode> root = LoggedNode::create("root", log);
    root->addChild(LoggedNode::create("above", log), 1);
    root->addChild(LoggedNode::create("below", log), -1);
    eng::Node* hidden = LoggedNode::create("hidden", log);
    hidden->addChild(LoggedNode::create("hiddenChild", log));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    eng::Node* level = LoggedNode::create("level", log);
    root->addChild(level, 0);
    level->addChild(LoggedNode::create("levelChild", log), -5);
    root->visit(renderer, eng::AffineTransform::IDENTITY, eng::DrawState());
    EXPECT_EQ(log.names, (std::vector<std::string>{"below", "root", "levelChild", "level", "above"}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    DrawLog log;
    NullRenderer renderer;
    eng::RefPtr<LoggedNode> parent = LoggedNode::create("parent", log);
    parent->setOpacity(128);
    parent->setColor(eng::Color3B(255, 0, 255));
    parent->addChild(LoggedNode::create("child", log));
    parent->visit(renderer, eng::AffineTransform::IDENTITY, eng::DrawState());
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->visit(renderer, eng::AffineTransform::IDENTITY, eng::DrawState());
    // The log runs on through both visits, each giving the parent and then its child, so indices 1
    // and 3 are the child before and after cascading is switched on.
    ASSERT_EQ(log.states.size(), 4u);
    EXPECT_EQ(log.states[1].opacity, 255);
    EXPECT_EQ(log.states[1].color, eng::Color3B::WHITE);
    EXPECT_EQ(log.states[3].opacity, 128);
    EXPECT_EQ(log.states[3].color, eng::Color3B(255, 0, 255));
}

// Records its timer's calls.
class Ticker : public eng::Node {
public:
    static Ticker* create() {
        auto* node = new Ticker();
        node->autorelease();
        return node;
    }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

TEST_F(NodeTest, RemovingWithCleanupStopsActionsAndSchedulesOfTheWholeBranch) {
    Ticker* parent = Ticker::create();
    Ticker* child = Ticker::create();
    parent->addChild(child);
    scene->addChild(parent);
    // Removal drops the scene's hold on the branch, and the nodes are read afterwards, so the test
    // keeps references of its own.
    eng::RefPtr<Ticker> keepParent(parent), keepChild(child);
    for (Ticker* t : {parent, child}) {
        // An interval of 0 fires on each frame. The move lasts far longer than the four frames run
        // here, so an action count of 0 can't come from its having finished.
        t->schedule(eng::selector(&Ticker::tick), 0.0f);
        t->runAction(eng::MoveBy::create(10, eng::Vec2(1, 0)));
    }
    runFrames(2);
    scene->removeChild(parent, true);
    runFrames(2);
    for (Ticker* t : {parent, child}) {
        EXPECT_EQ(t->ticks, 2);
        EXPECT_EQ(t->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(t->isScheduled(eng::selector(&Ticker::tick)));
        EXPECT_FALSE(t->isRunning());
    }
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsWorkPausedUntilTheNodeReturns) {
    Ticker* node = Ticker::create();
    scene->addChild(node);
    eng::RefPtr<Ticker> keep(node);
    node->schedule(eng::selector(&Ticker::tick), 0.0f);
    runFrames(1);
    scene->removeChild(node, false);
    runFrames(3);
    // No ticks are made up for the time outside the scene: one frame before, three away and two
    // after the return give 1 and then 3.
    EXPECT_EQ(node->ticks, 1);
    scene->addChild(node);
    runFrames(2);
    EXPECT_EQ(node->ticks, 3);
}

TEST_F(NodeTest, SchedulesMadeBeforeTheSceneRunsStartWithIt) {
    director().replaceScene(eng::Scene::create());
    runFrames(1);
    eng::RefPtr<eng::Scene> next = eng::Scene::create();
    Ticker* layer = Ticker::create();
    next->addChild(layer);
    layer->schedule(eng::selector(&Ticker::tick), 0.0f);
    // A layer whose scene isn't running yet keeps its timer on hold. The replacement and the first
    // tick fall into the same frame, as two frames then give two ticks.
    runFrames(2);
    EXPECT_EQ(layer->ticks, 0);
    director().replaceScene(next.get());
    runFrames(2);
    EXPECT_EQ(layer->ticks, 2);
}

TEST_F(NodeTest, PauseStopsTheNodesOwnWorkButNotItsChildren) {
    Ticker* parent = Ticker::create();
    Ticker* child = Ticker::create();
    parent->addChild(child);
    scene->addChild(parent);
    parent->schedule(eng::selector(&Ticker::tick), 0.0f);
    child->schedule(eng::selector(&Ticker::tick), 0.0f);
    parent->pause();
    runFrames(3);
    EXPECT_EQ(parent->ticks, 0);
    EXPECT_EQ(child->ticks, 3);
    parent->resume();
    runFrames(1);
    EXPECT_EQ(parent->ticks, 1);
}

// The resume countdown: the game layer is paused, its child overlay ticks every second after a
// 0.01 s delay and is not held by its parent's pause.
TEST_F(NodeTest, ChildKeepsCountingWhileItsParentIsPaused) {
    Ticker* game = Ticker::create();
    Ticker* overlay = Ticker::create();
    game->addChild(overlay);
    scene->addChild(game);
    game->schedule(eng::selector(&Ticker::tick), 0.0f);
    game->pause();
    overlay->schedule(eng::selector(&Ticker::tick), 1.0f, eng::kRepeatForever, 0.01f);
    // One second is 60 frames, and the delay is shorter than a frame, so ticks fall on frames 1,
    // 61, 121 and 181. Frames 60 and 180 show that none comes early. The rows hold totals and must
    // rise, as the loop runs just the difference.
    const struct {
        int frame, overlayTicks;
    } checks[] = {{1, 1}, {60, 1}, {61, 2}, {121, 3}, {180, 3}, {181, 4}};
    int frame = 0;
    for (const auto& check : checks) {
        runFrames(check.frame - frame);
        frame = check.frame;
        EXPECT_EQ(overlay->ticks, check.overlayTicks) << "frame " << check.frame;
    }
    EXPECT_EQ(game->ticks, 0);
}

TEST_F(NodeTest, DestroyedNodeLeavesNothingBehindInTheSchedulerOrTheActionManager) {
    bool destroyed = false;
    {
        // Leaving the block drops the last reference, so the flag checked right after it shows
        // that neither the scheduled update nor the stopped action kept the node alive.
        eng::RefPtr<eng::Node> node = TrackedNode::create(&destroyed);
        node->scheduleUpdate();
        node->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
        node->stopAllActions();
        runFrames(1);
    }
    EXPECT_TRUE(destroyed);
    runFrames(2);  // the sanitizer catches any call into the freed node
}

TEST_F(NodeTest, TagsAndNamesFindChildren) {
    eng::Node* tagged = eng::Node::create();
    scene->addChild(tagged, 0, 42);
    EXPECT_EQ(scene->getChildByTag(42), tagged);
    EXPECT_EQ(tagged->getScene(), scene.get());
    scene->removeChildByTag(42);
    EXPECT_EQ(scene->getChildByTag(42), nullptr);
}

TEST_F(NodeTest, ImpossibleAdditionsAreRefusedWithALogLine) {
    eng::Node* child = eng::Node::create();
    scene->addChild(child);
    eng::RefPtr<eng::Node> other = eng::Node::create();
    // The rows share one tree and must run in this order. The third succeeds and hangs other below
    // child, which is below the scene; only then does adding the scene to other close a loop.
    const struct {
        eng::Node* parent;
        eng::Node* child;
        const char* line;
    } cases[] = {{other.get(), child, "Assert failed: addChild: child already has a parent"},
                 {other.get(), other.get(), "Assert failed: addChild: a node cannot become its own descendant"},
                 {child, other.get(), nullptr},
                 {other.get(), scene.get(), "Assert failed: addChild: a node cannot become its own descendant"},
                 {child, nullptr, "Assert failed: addChild: child is null"}};
    for (const auto& c : cases) {
        eng::LogBook::getInstance().clear();
        c.parent->addChild(c.child);
        if (c.line) {
            // A refusal logs two lines, the message and the place in the source. The second is
            // compared by its start alone, so that moved code doesn't break the test.
            ASSERT_EQ(eng::LogBook::getInstance().entries().size(), 2u);
            EXPECT_EQ(eng::LogBook::getInstance().entries().front().line(), std::string("[error] ") + c.line);
            EXPECT_EQ(eng::LogBook::getInstance().entries().back().text.rfind(
                          "engine/src/eng/scene/Node.cpp function:addChild line:", 0),
                      0u)
                << eng::LogBook::getInstance().entries().back().text;
        } else {
            EXPECT_TRUE(eng::LogBook::getInstance().entries().empty());
        }
    }
    EXPECT_EQ(child->getParent(), scene.get());
    EXPECT_EQ(other->getParent(), child);
    EXPECT_EQ(scene->getParent(), nullptr);
}

}  // namespace
