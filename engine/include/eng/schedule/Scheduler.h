#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/schedule/Selector.h"

namespace eng {

// Runs per-frame updates and timed member call-backs. update(dt) first scales dt by the
// time scale. Targets are not retained: whoever schedules must unschedule before dying
// (Node::cleanup and ~Node do).
class Scheduler : public Ref {
public:
    static Scheduler* create();
    ~Scheduler() override;

    void update(float dt);
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    // Per-frame callbacks keyed by target; lower priority runs first, equal ones in order of scheduling.
    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback);
    void unscheduleUpdate(Ref* target);

    // A timer fires first after `delay` (or after `interval` when delay is 0) and then every
    // `interval`, `repeat` more times (kRepeatForever: no end). It fires at most once per update, on
    // the first update whose gathered time reaches its deadline; one scheduled during an update
    // starts counting with the next. Scheduling the same selector for the same target again only
    // updates its interval.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay, bool paused);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    void unscheduleAllForTarget(Ref* target);

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Thread-safe: the function runs on the main thread at the start of the next update.
    void performFunctionInMainThread(std::function<void()> function);

private:
    Scheduler();
    struct Timer;
    struct UpdateEntry;
    struct TargetEntry {
        bool paused = false;
        std::shared_ptr<UpdateEntry> update;
        std::vector<std::shared_ptr<Timer>> timers;
    };
    TargetEntry& entryFor(Ref* target, bool paused);
    void dropEntryIfEmpty(const Ref* target);
    void runMainThreadFunctions();
    void runTimer(const std::shared_ptr<Timer>& timer, float dt);
    void removeTimer(const std::shared_ptr<Timer>& timer);

    float _timeScale = 1.0f;
    std::map<const Ref*, TargetEntry> _targets;
    // Sorted by priority, then by order of scheduling.
    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    // In order of scheduling; an update walks a copy, so call-backs may add and remove freely.
    std::vector<std::shared_ptr<Timer>> _timers;
    // Storage of those copies, kept from frame to frame.
    std::vector<std::shared_ptr<UpdateEntry>> _updatesWalked;
    std::vector<std::shared_ptr<Timer>> _timersWalked;
    std::mutex _functionsMutex;
    std::vector<std::function<void()>> _functions;
};

}  // namespace eng
