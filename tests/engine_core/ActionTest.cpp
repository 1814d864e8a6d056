/*
 * Runs actions on a node and checks on which frame they move it, call back and end. One frame is
 * 1/60 s, so the durations turn into frame counts, such as 0.5 s into 30 frames. A typical test
 * starts an action, stops one frame short of its end to see that it still runs, then takes the
 * last frame. Later tests cover who keeps a target alive, what pausing does, and a second action
 * manager on a slowed scheduler.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "EngineFixture.h"
#include "eng/action/ActionManager.h"
#include "eng/action/Actions.h"
#include "eng/schedule/Scheduler.h"
#include "support/CaseNames.h"

namespace {

using enginetest::EngineFixture;
using enginetest::TrackedNode;

// Frames are counted by the director; a call-back notes the frame it ran on.
class ActionTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        node = eng::Node::create();
        scene->addChild(node.get());
    }
    // The node is let go first, while the director that steps its actions still exists.
    void TearDown() override {
        node.reset();
        EngineFixture::TearDown();
    }

    // The action holds a reference to the vector, so no frame may run the call-back after the
    // vector has gone out of scope.
    eng::CallFunc* noteFrame(std::vector<unsigned>& frames) {
        return eng::CallFunc::create([&frames] { frames.push_back(eng::Director::getInstance().getTotalFrames()); });
    }

    eng::RefPtr<eng::Node> node;
};

TEST_F(ActionTest, MoveToReachesItsEndOnTheLastFrameOfItsDuration) {
    node->setPosition(0, 0);
    node->runAction(eng::MoveTo::create(1.0f, eng::Vec2(60, 120)));
    // Half of the 60 frames gives half the way, (30, 60). After 59 frames the action must still be
    // running, and frame 60 both places the node on its end and removes the action.
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
    runFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node->getPosition(), eng::Vec2(60, 120));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceRunsPartsInOrderAndAnInstantAfterAnIntervalFiresWithIt) {
    std::vector<unsigned> frames;
    eng::Vec2 positionAtFirstCall;
    node->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.5f, eng::Vec2(10, 0)),
         eng::CallFunc::create([&] {
             frames.push_back(director().getTotalFrames());
             positionAtFirstCall = node->getPosition();
         }),
         eng::DelayTime::create(0.5f), noteFrame(frames), noteFrame(frames)}));
    // The move ends on frame 30 and the delay on frame 60, and the call-backs behind them run on
    // those same frames, not one later. The first already sees the node at (10, 0). The last 30
    // frames show that nothing fires again.
    runFrames(90);
    EXPECT_EQ(frames, (std::vector<unsigned>{30, 60, 60}));
    EXPECT_EQ(positionAtFirstCall, eng::Vec2(10, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnRunsPartsTogetherAndLastsAsLongAsTheLongest) {
    node->setOpacity(255);
    std::vector<unsigned> frames;
    node->runAction(eng::Spawn::create({eng::MoveBy::create(1.0f, eng::Vec2(60, 0)), eng::FadeTo::create(0.5f, 55),
                                        noteFrame(frames)}));
    // A quarter of the move gives 60 * 15 / 60 = 15. The fade lasts 30 frames, so it is halfway
    // between 255 and 55, at 155. It then rests at 55 while the move goes on to frame 60.
    runFrames(15);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    EXPECT_EQ(node->getOpacity(), 155);
    runFrames(15);
    EXPECT_EQ(node->getOpacity(), 55);
    runFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    EXPECT_EQ(node->getPositionX(), 60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(frames, (std::vector<unsigned>{1}));  // an instant part fires once, at the start
}

struct RepeatCase {
    unsigned times;
    std::vector<unsigned> expected;
    unsigned doneAfter;
};

void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.times << " times";
}

class RepeatCount : public ActionTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatCount, RunsItsActionTheGivenNumberOfTimes) {
    const RepeatCase& c = GetParam();
    std::vector<unsigned> frames;
    node->runAction(eng::Repeat::create(eng::Sequence::create({eng::DelayTime::create(0.25f), noteFrame(frames)}),
                                        c.times));
    // One round is 0.25 s, or 15 frames, so three rounds end on frame 45 and the action must still
    // run on frame 44. The 40 frames that follow leave room for two further rounds, which would
    // show up in the list.
    runFrames(static_cast<int>(c.doneAfter) - 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(40);
    EXPECT_EQ(frames, c.expected);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Counts, RepeatCount,
                         ::testing::Values(RepeatCase{1, {15}, 15}, RepeatCase{3, {15, 30, 45}, 45},
                                           RepeatCase{4, {15, 30, 45, 60}, 60}),
                         PrintedCaseName());

TEST_F(ActionTest, RepeatOfAnInstantActionFiresEveryTimeAtOnce) {
    int calls = 0;
    node->runAction(eng::Repeat::create(eng::CallFunc::create([&] { ++calls; }), 3));
    // One call per frame would give just 2 here, so the count of 3 shows that the repeats do not
    // wait for a new frame.
    runFrames(2);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythmWithoutDrift) {
    std::vector<unsigned> frames;
    node->runAction(
        eng::RepeatForever::create(eng::Sequence::create({eng::DelayTime::create(0.5f), noteFrame(frames)})));
    runFrames(600);
    ASSERT_EQ(frames.size(), 20u);
    // A round that began one frame late would add up: the second call would come on frame 61
    // instead of 60, and the later ones further off still.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 30u * (i + 1)) << "round " << i;
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverCarriesOverTheTimeARoundOverran) {
    std::vector<unsigned> frames;
    // 0.34 s rounds are 20.4 frames: each ends on the first frame past k * 0.34 s, not every 21 frames.
    node->runAction(
        eng::RepeatForever::create(eng::Sequence::create({eng::DelayTime::create(0.34f), noteFrame(frames)})));
    runFrames(126);
    // The rounds end after 20.4, 40.8, 61.2, 81.6, 102 and 122.4 frames. The fifth falls on a
    // whole frame, so rounding in the summed time must not push it to 103. Without the carry-over
    // there would also be six calls in 126 frames, but on multiples of 21.
    EXPECT_EQ(frames, (std::vector<unsigned>{21, 41, 62, 82, 102, 123}));
}

TEST_F(ActionTest, BlinkTogglesVisibilityAndRestoresIt) {
    node->runAction(eng::Blink::create(1.0f, 2));
    struct Check {
        int frame;
        bool visible;
    };
    int frame = 0;
    // Each of the two blinks takes 30 frames, hidden for the first half and visible for the
    // second. The checks keep clear of the switches at 15, 30 and 45, where rounding could decide
    // the outcome.
    for (const Check& check : {Check{10, false}, Check{20, true}, Check{40, false}, Check{50, true}, Check{60, true}}) {
        runFrames(check.frame - frame);
        frame = check.frame;
        EXPECT_EQ(node->isVisible(), check.visible) << "frame " << check.frame;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, BlinkStoppedHalfwayLeavesTheNodeAsItWas) {
    node->runAction(eng::Blink::create(1.0f, 2));
    runFrames(10);
    // If the node were still visible here, the check after the stop would pass without proving
    // that visibility is restored.
    ASSERT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, RemoveSelfTakesTheNodeOffItsParentAndFreesIt) {
    bool destroyed = false;
    eng::Node* tracked = TrackedNode::create(&destroyed);
    scene->addChild(tracked);
    tracked->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::RemoveSelf::create()}));
    runFrames(29);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    // The scene holds the last reference by now, so removal on frame 30 destroys the node within
    // that frame, and the tracked pointer must not be used afterwards.
    runFrames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ActionTest, CallFuncNPassesItsTarget) {
    eng::Node* seen = nullptr;
    node->runAction(eng::CallFuncN::create([&](eng::Node* target) { seen = target; }));
    runFrames(1);
    EXPECT_EQ(seen, node.get());
}

TEST_F(ActionTest, ActionMayStopItsOwnTargetsActionsMidStep) {
    bool moved = false;
    // The manager is in the middle of stepping this node's actions when the first one clears them.
    // It has to cope with the list changing under it and must not go on to the second.
    node->runAction(eng::CallFunc::create([&] { node->stopAllActions(); }));
    node->runAction(eng::CallFunc::create([&] { moved = true; }));
    runFrames(2);
    EXPECT_FALSE(moved);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ManagerKeepsADetachedTargetAliveUntilItsActionsEnd) {
    bool destroyed = false;
    eng::Node* tracked = TrackedNode::create(&destroyed);
    scene->addChild(tracked);
    tracked->runAction(eng::MoveBy::create(0.5f, eng::Vec2(1, 1)));
    scene->removeChild(tracked, false);  // no clean-up: its action goes on (paused, it left the scene)
    // The frame also empties the autorelease pool, so that its reference is not what keeps the
    // node alive. What remains is the manager's, and stopping the actions gives that up,
    // destroying the node at once.
    runFrames(1);
    EXPECT_FALSE(destroyed);
    tracked->stopAllActions();
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionTest, ActionsOfANodeOutsideTheRunningSceneWaitForIt) {
    eng::RefPtr<eng::Node> loose = eng::Node::create();
    loose->runAction(eng::MoveTo::create(0.5f, eng::Vec2(30, 0)));
    runFrames(10);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose.get());
    // The 10 frames spent outside the scene do not count towards the duration: the move still
    // needs its full 30 frames from here.
    runFrames(30);
    EXPECT_EQ(loose->getPositionX(), 30);
}

TEST_F(ActionTest, PausedNodeHoldsItsActionsAndResumesThem) {
    node->runAction(eng::MoveTo::create(1.0f, eng::Vec2(60, 0)));
    runFrames(30);
    node->pause();
    runFrames(100);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->resume();
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionTest, TaggedActionsCanBeFoundAndStopped) {
    eng::Action* action = node->runAction(eng::MoveTo::create(1.0f, eng::Vec2(60, 0)));
    // The tag is set after the action has started, so the lookup must read it from the action
    // itself and not from a copy taken at the start.
    action->setTag(7);
    EXPECT_EQ(node->getActionByTag(7), action);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct TweenCase {
    const char* name;
    // A case carries a function that builds the action, because the cases are made when the tests
    // are registered, before a fixture has set up its director.
    std::function<eng::FiniteTimeAction*()> make;
    std::function<float(const eng::Node&)> read;
    float half, end;
};

void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << c.name;
}

class Tweens : public ActionTest, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(Tweens, ReachHalfwayAndTheirEnd) {
    const TweenCase& c = GetParam();
    // These starting values are the base of the expected numbers: RotateBy goes from 350 over 395
    // to 440 without wrapping at 360, and ScaleBy takes a width of 2 over 4 to 2 * 3 = 6.
    node->setRotation(350);
    node->setScale(2);
    node->setOpacity(0);
    node->setColor(eng::Color3B(0, 0, 0));
    node->runAction(c.make());
    runFrames(30);
    // The wide tolerance leaves room for whole-number colours and opacities: half of 255 is 127.5,
    // which is read back as 128.
    EXPECT_NEAR(c.read(*node), c.half, 0.51f);
    runFrames(30);
    EXPECT_NEAR(c.read(*node), c.end, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Tweens,
    ::testing::Values(
        TweenCase{"RotateBy", [] { return eng::RotateBy::create(1, 90); }, [](const eng::Node& n) { return n.getRotation(); }, 395, 440},
        // 350 to 10 turns forward through 360, not back through 180.
        TweenCase{"RotateToShortWay", [] { return eng::RotateTo::create(1, 10); }, [](const eng::Node& n) { return n.getRotation(); }, 360, 370},
        TweenCase{"ScaleTo", [] { return eng::ScaleTo::create(1, 1); }, [](const eng::Node& n) { return n.getScaleX(); }, 1.5f, 1},
        TweenCase{"ScaleBy", [] { return eng::ScaleBy::create(1, 3, 1); }, [](const eng::Node& n) { return n.getScaleX(); }, 4, 6},
        TweenCase{"FadeIn", [] { return eng::FadeIn::create(1); }, [](const eng::Node& n) { return float(n.getOpacity()); }, 128, 255},
        TweenCase{"TintTo", [] { return eng::TintTo::create(1, 200, 0, 0); }, [](const eng::Node& n) { return float(n.getColor().r); }, 100, 200}),
    [](const ::testing::TestParamInfo<TweenCase>& info) { return info.param.name; });

TEST_F(ActionTest, ActionFloatReportsInterpolatedValues) {
    std::vector<float> values;
    node->runAction(eng::ActionFloat::create(0.05f, 0, 30, [&](float v) { values.push_back(v); }));
    // 0.05 s is three frames, giving 10, 20 and 30. The two extra frames show that no value is
    // reported after the end.
    runFrames(5);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[0], 10, 1e-3);
    EXPECT_NEAR(values[1], 20, 1e-3);
    EXPECT_EQ(values[2], 30);
}

// The fruit scheduler: a second scheduler on the director's, with its own time scale, stepping a
// second action manager that a node runs its actions on.
TEST_F(ActionTest, SecondActionManagerOnASlowedSchedulerSlowsItsNodes) {
    eng::RefPtr<eng::Scheduler> fruitScheduler = eng::Scheduler::create();
    eng::RefPtr<eng::ActionManager> fruitActions = eng::ActionManager::create();
    eng::Scheduler* slow = fruitScheduler.get();
    eng::ActionManager* manager = fruitActions.get();
    // Time passes from the director's scheduler to the slow one, which scales it and hands it to
    // the manager. At half speed 60 frames bring 0.5 s of the 1 s move, so x is 50; the other half
    // then takes 30 frames at full speed.
    director().getScheduler()->scheduleUpdate(slow, 0, false, [slow](float dt) { slow->update(dt); });
    slow->scheduleUpdate(manager, 0, false, [manager](float dt) { manager->update(dt); });
    slow->setTimeScale(0.5f);

    eng::RefPtr<eng::Node> fruit = eng::Node::create();
    // The manager is set before runAction so that the move is stepped by this one and not by the
    // director's.
    fruit->setActionManager(manager);
    scene->addChild(fruit.get());
    fruit->runAction(eng::MoveTo::create(1.0f, eng::Vec2(100, 0)));
    runFrames(60);
    EXPECT_NEAR(fruit->getPositionX(), 50, 1e-3);
    EXPECT_EQ(fruit->getNumberOfRunningActions(), 1u);
    slow->setTimeScale(1.0f);
    runFrames(30);
    EXPECT_EQ(fruit->getPositionX(), 100);

    // The scheduled functions hold plain pointers to objects that die with this test, while the
    // director's scheduler lives on until tear-down. They have to be taken off before the local
    // references go.
    manager->removeAllActions();
    slow->unscheduleUpdate(manager);
    director().getScheduler()->unscheduleUpdate(slow);
}

}  // namespace
