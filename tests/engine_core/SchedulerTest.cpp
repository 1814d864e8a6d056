/*
 * Drives a scheduler by hand, one update per frame, and checks in which frames its call-backs
 * fire. The run helper raises the frame number in the probe before each update, so the first
 * update is frame 1, and the probe notes that number whenever it is called. With the default step
 * of 1/60 s, expected frames are seconds times 60. The tests cover timing, pausing, time scale,
 * changes made from inside a call-back, the order of calls within one update, and work handed over
 * from another thread.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "EngineFixture.h"
#include "eng/schedule/Scheduler.h"

namespace {

using enginetest::kFrame;

// Counts frames itself and records on which frames its call-backs fire.
class Probe : public eng::Ref {
public:
    int frame = 0;
    std::vector<int> fired;
    std::vector<float> passed;
    std::function<void(Probe&)> onTick;

    void tick(float dt) {
        fired.push_back(frame);
        passed.push_back(dt);
        // Runs after the call is recorded, so a hook can read fired.size() as the number of the
        // current call, starting at 1.
        if (onTick) onTick(*this);
    }
    void other(float) { otherFired.push_back(frame); }
    std::vector<int> otherFired;
};

// A timer is identified by its selector together with its target, so unscheduling and asking about
// it must use the same pair as scheduling it.
const eng::SEL_SCHEDULE kTick = eng::selector(&Probe::tick);
const eng::SEL_SCHEDULE kOther = eng::selector(&Probe::other);

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogBook::getInstance().setEcho(false);
        eng::AutoreleasePool::getInstance().clear();  // the members below now own the only references
    }
    void TearDown() override { eng::Director::reset(); }

    void run(int frames, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) {
            // Also counts frames in which the target is paused, so recorded numbers are frames
            // since the start of the test, not time the timer has seen.
            ++probe->frame;
            scheduler->update(dt);
        }
    }

    eng::RefPtr<eng::Scheduler> scheduler = eng::Scheduler::create();
    eng::RefPtr<Probe> probe = eng::adopt(new Probe());
};

struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

// Has to share the namespace of TimerCase for GoogleTest to find it when it names a failing case.
void PrintTo(const TimerCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTiming, FiresOnTheFrameItsTimeIsReached) {
    const TimerCase& c = GetParam();
    scheduler->schedule(kTick, probe.get(), c.interval, c.repeat, c.delay, false);
    run(c.frames);
    EXPECT_EQ(probe->fired, c.expected);
}

std::vector<int> everyFrame(int frames) {
    std::vector<int> all;
    for (int i = 1; i <= frames; ++i) all.push_back(i);
    return all;
}

// A delay takes the place of the first interval: HalfSecondAfterThree fires at 3 s, frame 180, and
// then every 30 frames. Without a delay the first call comes after one full interval, so
// EverySecond starts at 60. The repeat number counts calls after the first: 0 fires once and
// TwoRepeats fires three times, at 6, 12 and 18. An interval of 0 is due in each frame.
INSTANTIATE_TEST_SUITE_P(
    Schedules, TimerTiming,
    ::testing::Values(
        TimerCase{"EverySecond", 1.0f, eng::kRepeatForever, 0.0f, 200, {60, 120, 180}},
        // The resume countdown: 3 at once, then ticks after 0.01 s, 1.01 s, 2.01 s and the resume at 3.01 s.
        TimerCase{"CountdownShortDelay", 1.0f, eng::kRepeatForever, 0.01f, 200, {1, 61, 121, 181}},
        TimerCase{"HalfSecondAfterThree", 0.5f, eng::kRepeatForever, 3.0f, 240, {180, 210, 240}},
        TimerCase{"OnceAfterDelay", 0.0f, 0, 0.5f, 100, {30}},
        TimerCase{"OnceWithoutDelay", 0.0f, 0, 0.0f, 10, {1}},
        TimerCase{"AttackWindowOnce", 0.0f, 0, 0.1f, 20, {6}},
        TimerCase{"TwoRepeats", 0.1f, 2, 0.0f, 60, {6, 12, 18}},
        TimerCase{"ZeroIntervalEveryFrame", 0.0f, eng::kRepeatForever, 0.0f, 5, everyFrame(5)}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

TEST_F(SchedulerTest, LongIntervalNeverFiresTwiceInOneUpdate) {
    scheduler->schedule(kTick, probe.get(), 0.1f, eng::kRepeatForever, 0.0f, false);
    // A step of 0.35 s covers the 0.1 s interval three times over, but there must be a single
    // call, and it is handed the whole 0.35 s.
    run(1, 0.35f);
    EXPECT_EQ(probe->fired, (std::vector<int>{1}));
    ASSERT_EQ(probe->passed.size(), 1u);
    EXPECT_NEAR(probe->passed[0], 0.35f, 1e-6);
}

TEST_F(SchedulerTest, PausedTargetStandsStillAndResumesWhereItWas) {
    scheduler->schedule(kTick, probe.get(), 1.0f, eng::kRepeatForever, 0.0f, false);
    run(30);
    scheduler->pauseTarget(probe.get());
    EXPECT_TRUE(scheduler->isTargetPaused(probe.get()));
    run(60);
    EXPECT_TRUE(probe->fired.empty());
    scheduler->resumeTarget(probe.get());
    // Half of the second had passed before the pause, so 30 more frames are needed: 30 + 60 paused
    // + 30 = 120. A timer that started over would fire at 150, one that ignored the pause at 60.
    run(60);
    EXPECT_EQ(probe->fired, (std::vector<int>{120}));
}

TEST_F(SchedulerTest, PauseHoldsForWhatIsScheduledWhilePaused) {
    scheduler->pauseTarget(probe.get());
    // The final false asks for a running timer, yet the pause already set on the target wins, even
    // though the target had no timer when it was paused.
    scheduler->schedule(kTick, probe.get(), 0.0f, 0, 0.0f, false);
    run(5);
    EXPECT_TRUE(probe->fired.empty());
    scheduler->resumeTarget(probe.get());
    run(1);
    EXPECT_EQ(probe->fired, (std::vector<int>{6}));
}

TEST_F(SchedulerTest, StartedPausedWaitsForResume) {
    scheduler->schedule(kTick, probe.get(), 0.0f, 0, 0.0f, true);
    run(3);
    EXPECT_TRUE(probe->fired.empty());
    scheduler->resumeTarget(probe.get());
    run(1);
    EXPECT_EQ(probe->fired, (std::vector<int>{4}));
}

TEST_F(SchedulerTest, TimeScaleStretchesTimers) {
    scheduler->setTimeScale(0.5f);
    scheduler->schedule(kTick, probe.get(), 1.0f, eng::kRepeatForever, 0.0f, false);
    // At half speed one second takes 120 frames; ten more show that the call is not repeated at
    // once.
    run(130);
    EXPECT_EQ(probe->fired, (std::vector<int>{120}));
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    scheduler->schedule(kTick, probe.get(), 1.0f, eng::kRepeatForever, 0.0f, false);
    run(30);
    // After 30 frames 0.5 s have gathered, so the new interval is already reached and the timer
    // fires in frame 31. The 1/60 s left over is carried on, which puts the next call at 60 and
    // not 61. The old endless repeat also stays, or there would be no second call.
    scheduler->schedule(kTick, probe.get(), 0.5f, 0, 5.0f, false);  // delay and repeat are ignored
    run(62);
    EXPECT_EQ(probe->fired, (std::vector<int>{31, 60, 90}));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItself) {
    probe->onTick = [this](Probe& p) { scheduler->unschedule(kTick, &p); };
    scheduler->schedule(kTick, probe.get(), 0.1f, eng::kRepeatForever, 0.0f, false);
    run(60);
    EXPECT_EQ(probe->fired, (std::vector<int>{6}));
    EXPECT_FALSE(scheduler->isScheduled(kTick, probe.get()));
}

// An attack window: each tick closes the window and, twice, opens a new one with the same selector.
TEST_F(SchedulerTest, CallbackMayUnscheduleAndScheduleTheSameSelectorAfresh) {
    probe->onTick = [this](Probe& p) {
        // Without this the call below would find the old timer still there and change only its
        // interval, losing the new 0.1 s delay.
        scheduler->unschedule(kTick, &p);
        // The calls numbered 1 and 2 open a new window and the third does not, which gives 6, 12
        // and 18.
        if (p.fired.size() < 3) scheduler->schedule(kTick, &p, 0.0f, 0, 0.1f, false);
    };
    scheduler->schedule(kTick, probe.get(), 0.0f, 0, 0.1f, false);
    run(60);
    EXPECT_EQ(probe->fired, (std::vector<int>{6, 12, 18}));
}

TEST_F(SchedulerTest, LastCallOfAOnceTimerMayScheduleItAgain) {
    probe->onTick = [this](Probe& p) {
        // Nothing is unscheduled here, so the timer must already count as finished while its last
        // call is running; otherwise this would only alter a timer about to be removed.
        if (p.fired.size() < 2) scheduler->schedule(kTick, &p, 0.0f, 0, 0.05f, false);
    };
    scheduler->schedule(kTick, probe.get(), 0.0f, 0, 0.05f, false);
    run(30);
    EXPECT_EQ(probe->fired, (std::vector<int>{3, 6}));
}

TEST_F(SchedulerTest, TimersScheduledDuringAnUpdateStartOnTheNext) {
    probe->onTick = [this](Probe& p) {
        // Due at once, but the frame in progress is 1 and the call is expected in 2, so the new
        // timer must not join the running update.
        if (p.fired.size() == 1) scheduler->schedule(kOther, &p, 0.0f, 0, 0.0f, false);
    };
    scheduler->schedule(kTick, probe.get(), 0.0f, 0, 0.0f, false);
    run(3);
    EXPECT_EQ(probe->otherFired, (std::vector<int>{2}));
}

// Both timers are due in the same update; the first frees the second's target (as a node's
// destructor would, unscheduling itself). Calling the freed target would be caught by the sanitizer.
TEST_F(SchedulerTest, TargetFreedByAnEarlierCallbackIsNotCalled) {
    auto* victim = new Probe();
    // The pointer is captured by reference, so setting it to null proves afterwards that the hook
    // ran. The target is unscheduled before it is released, while it is still a valid object.
    probe->onTick = [this, &victim](Probe&) {
        scheduler->unscheduleAllForTarget(victim);
        victim->release();
        victim = nullptr;
    };
    // Scheduled before the victim's timer, because the test relies on this one being called first.
    scheduler->schedule(kTick, probe.get(), 0.0f, 0, 0.0f, false);
    scheduler->schedule(kOther, victim, 0.0f, eng::kRepeatForever, 0.0f, false);
    run(2);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(probe->fired, (std::vector<int>{1}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderOfScheduling) {
    std::vector<std::string> order;
    // Each update gets a target of its own. They are scheduled out of priority order, so the
    // result can only come from sorting: lower numbers first, and b0 before d0 as it was scheduled
    // earlier.
    eng::RefPtr<Probe> a = eng::adopt(new Probe()), b = eng::adopt(new Probe()), c = eng::adopt(new Probe()),
                       d = eng::adopt(new Probe());
    scheduler->scheduleUpdate(a.get(), 5, false, [&](float) { order.push_back("a5"); });
    scheduler->scheduleUpdate(b.get(), 0, false, [&](float) { order.push_back("b0"); });
    scheduler->scheduleUpdate(c.get(), -1, false, [&](float) { order.push_back("c-1"); });
    scheduler->scheduleUpdate(d.get(), 0, false, [&](float) { order.push_back("d0"); });
    run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"c-1", "b0", "d0", "a5"}));
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersAndSeeTheScaledStep) {
    std::vector<std::string> order;
    float seen = 0;
    scheduler->setTimeScale(0.3f);
    probe->onTick = [&](Probe&) { order.push_back("timer"); };
    // The timer is scheduled before the update, so being first in line cannot explain why the
    // update runs first.
    scheduler->schedule(kTick, probe.get(), 0.0f, 0, 0.0f, false);
    eng::RefPtr<Probe> other = eng::adopt(new Probe());
    scheduler->scheduleUpdate(other.get(), 0, false, [&](float dt) {
        order.push_back("update");
        seen = dt;
    });
    run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "timer"}));
    EXPECT_FLOAT_EQ(seen, kFrame * 0.3f);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunFirstOnTheMainThread) {
    std::vector<std::string> order;
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    scheduler->scheduleUpdate(probe.get(), 0, false, [&](float) { order.push_back("update"); });
    std::thread worker([&] {
        // This only queues the function; the empty order after the join shows that it did not run
        // on the worker.
        scheduler->performFunctionInMainThread([&] {
            ranOn = std::this_thread::get_id();
            order.push_back("function");
        });
    });
    // Waiting here makes sure the function is queued before the update and that the two threads
    // never touch order at the same time.
    worker.join();
    EXPECT_TRUE(order.empty());
    run(1);
    EXPECT_EQ(order, (std::vector<std::string>{"function", "update"}));
    EXPECT_EQ(ranOn, mainThread);
}

// The fruit scheduler: a second scheduler with its own time scale, driven by the first.
TEST_F(SchedulerTest, NestedSchedulerRunsAtItsOwnTimeScale) {
    eng::RefPtr<eng::Scheduler> inner = eng::Scheduler::create();
    inner->setTimeScale(0.5f);
    eng::Scheduler* innerRaw = inner.get();
    // The plain pointer is enough because inner lives until the end of the test, past its last
    // update.
    scheduler->scheduleUpdate(inner.get(), 0, false, [innerRaw](float dt) { innerRaw->update(dt); });
    inner->schedule(kTick, probe.get(), 1.0f, eng::kRepeatForever, 0.0f, false);
    // The inner scheduler gets 1/120 s per frame, so its one-second timer fires in frames 120 and
    // 240.
    run(240);
    EXPECT_EQ(probe->fired, (std::vector<int>{120, 240}));
    scheduler->unscheduleUpdate(inner.get());
    // Without the outer update no time reaches the inner scheduler; another 120 frames would
    // otherwise bring a third call.
    run(120);
    EXPECT_EQ(probe->fired.size(), 2u);
}

}  // namespace
