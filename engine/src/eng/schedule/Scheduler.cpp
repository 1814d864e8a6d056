/*
 * Runs per-frame call-backs and timed selectors each time update is called. Every schedule sits in
 * two places that must change together: a flat list, which gives the calling order, and the entry
 * of its target, which also holds the paused flag. update walks copies of the flat lists, so
 * call-backs may add and remove schedules; the cancelled flag makes the walk skip what was removed
 * meanwhile. Targets are plain pointers and are not retained, so a target must be unscheduled
 * before it is destroyed.
 */
#include "eng/schedule/Scheduler.h"

#include <algorithm>

#include "eng/base/ScratchVector.h"
#include "eng/schedule/TimeTolerance.h"

namespace eng {

struct Scheduler::Timer {
    Ref* target = nullptr;
    SEL_SCHEDULE selector = nullptr;
    float interval = 0;
    // Calls after the first: 0 fires once, 2 fires three times.
    unsigned repeat = 0;
    float delay = 0;
    double elapsed = 0;  // double: thousands of float frame steps must not drift
    unsigned timesExecuted = 0;
    // Set on removal, as a running update may still hold the timer in its copy.
    bool cancelled = false;
};

struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    int priority = 0;
    std::function<void(float)> callback;
    bool cancelled = false;
};

Scheduler* Scheduler::create() {
    return autoreleased(new Scheduler());
}

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (auto& update : _updates) update->cancelled = true;
    for (auto& timer : _timers) timer->cancelled = true;
}

// `paused` counts only when the entry is new; a target already known keeps its own flag.
Scheduler::TargetEntry& Scheduler::entryFor(Ref* target, bool paused) {
    auto found = _targets.find(target);
    if (found != _targets.end()) return found->second;
    TargetEntry& entry = _targets[target];
    entry.paused = paused;
    return entry;
}

// A paused entry outlives its last schedule, so that pausing a node holds for whatever it schedules
// next; unscheduleAllForTarget (run by every node's clean-up and destructor) forgets it.
void Scheduler::dropEntryIfEmpty(const Ref* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    const TargetEntry& entry = found->second;
    if (!entry.paused && !entry.update && entry.timers.empty()) _targets.erase(found);
}

void Scheduler::update(float dt) {
    RefPtr<Scheduler> keepAlive(this);  // a call-back may drop the last other reference
    // A negative step counts as 0 before scaling.
    dt = std::max(0.0f, dt) * _timeScale;
    runMainThreadFunctions();

    ScratchVector<std::shared_ptr<UpdateEntry>> updates(_updatesWalked);
    updates.items().assign(_updates.begin(), _updates.end());
    for (const auto& update : updates.items()) {
        // Checked right before each call, since an earlier call-back in this walk may have
        // cancelled or paused the entry.
        if (update->cancelled || isTargetPaused(update->target)) continue;
        update->callback(dt);
    }

    // Timers created during this update wait for the next one: a timer's first frame is always a whole one.
    ScratchVector<std::shared_ptr<Timer>> timers(_timersWalked);
    timers.items().assign(_timers.begin(), _timers.end());
    for (const auto& timer : timers.items()) {
        if (timer->cancelled || isTargetPaused(timer->target)) continue;
        runTimer(timer, dt);
    }
}

// Fires at most once per update: when the time gathered since the last call reaches the first delay
// (the interval when there is no delay) and then the interval. The threshold is subtracted, so
// intervals do not drift; an interval of 0 fires every update.
void Scheduler::runTimer(const std::shared_ptr<Timer>& timer, float dt) {
    timer->elapsed += dt;
    const bool first = timer->timesExecuted == 0;
    // With interval 0.5 and steps of 0.2 the timer fires at 0.6, passes 0.6 and keeps 0.1, so it
    // fires again two steps later at 0.5.
    const double threshold = (first && timer->delay > 0) ? timer->delay : timer->interval;
    if (timer->elapsed + kTimeTolerance < threshold) return;

    const float passed = static_cast<float>(timer->elapsed);
    // The tolerance can let a timer fire a hair early, which would leave a tiny negative rest;
    // that becomes 0.
    timer->elapsed = std::max(0.0, timer->elapsed - threshold);
    ++timer->timesExecuted;
    const bool last = timer->repeat != kRepeatForever && timer->timesExecuted > timer->repeat;
    // Gone before the last call, so the call-back may schedule the same selector afresh.
    if (last) removeTimer(timer);
    (timer->target->*timer->selector)(passed);
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> callback) {
    if (!target || !callback) return;
    TargetEntry& entry = entryFor(target, paused);
    // A target has at most one update call-back. A new one replaces the old and takes its place by
    // the new priority.
    if (entry.update) {
        entry.update->cancelled = true;
        _updates.erase(std::find(_updates.begin(), _updates.end(), entry.update));
    }
    auto update = std::make_shared<UpdateEntry>();
    update->target = target;
    update->priority = priority;
    update->callback = std::move(callback);
    entry.update = update;
    // Lower priorities run first and equal ones in the order they were added: a new 0 among 0, 0,
    // 5 goes in before the 5.
    auto place = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                  [](int p, const std::shared_ptr<UpdateEntry>& u) { return p < u->priority; });
    _updates.insert(place, update);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto found = _targets.find(target);
    if (found == _targets.end() || !found->second.update) return;
    // Moving the pointer out leaves the entry's own one null, which dropEntryIfEmpty needs to see
    // the entry as empty.
    auto update = std::move(found->second.update);
    update->cancelled = true;
    _updates.erase(std::find(_updates.begin(), _updates.end(), update));
    dropEntryIfEmpty(target);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused) {
    if (!target || !selector) return;
    TargetEntry& entry = entryFor(target, paused);
    for (auto& timer : entry.timers) {
        // Scheduling a selector again changes only its interval. The repeat count, delay, gathered
        // time and calls made so far stay as they were, and the new arguments for them are
        // ignored.
        if (timer->selector == selector) {
            timer->interval = std::max(0.0f, interval);
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->selector = selector;
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    entry.timers.push_back(timer);
    _timers.push_back(std::move(timer));
}

// Takes the timer out of both lists and then drops the target's entry if nothing is left in it.
// The argument must not refer to an element of either list, because erasing shifts or destroys
// those elements.
void Scheduler::removeTimer(const std::shared_ptr<Timer>& timer) {
    timer->cancelled = true;
    _timers.erase(std::remove(_timers.begin(), _timers.end(), timer), _timers.end());
    auto found = _targets.find(timer->target);
    if (found == _targets.end()) return;
    auto& timers = found->second.timers;
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
    dropEntryIfEmpty(timer->target);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    for (const auto& timer : found->second.timers) {
        if (timer->selector == selector) {
            // Passes a copy, since the loop variable refers into the vector that removeTimer
            // erases from. The loop must also end here, as its iterators are no longer valid.
            removeTimer(std::shared_ptr<Timer>(timer));
            return;
        }
    }
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    auto found = _targets.find(target);
    if (found == _targets.end()) return false;
    const auto& timers = found->second.timers;
    return std::any_of(timers.begin(), timers.end(),
                       [selector](const std::shared_ptr<Timer>& t) { return t->selector == selector; });
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    // Moved out before the erase, because its pointers are still needed to find the schedules in
    // the flat lists.
    TargetEntry entry = std::move(found->second);
    _targets.erase(found);
    if (entry.update) {
        entry.update->cancelled = true;
        _updates.erase(std::find(_updates.begin(), _updates.end(), entry.update));
    }
    for (auto& timer : entry.timers) {
        timer->cancelled = true;
        _timers.erase(std::find(_timers.begin(), _timers.end(), timer));
    }
}

// Makes an entry even when nothing is scheduled yet, so the pause is remembered.
void Scheduler::pauseTarget(Ref* target) {
    if (target) entryFor(target, true).paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    // Timers gather no time while paused, so they go on from where they stopped.
    found->second.paused = false;
    dropEntryIfEmpty(target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto found = _targets.find(target);
    return found != _targets.end() && found->second.paused;
}

// May be called from other threads; the function runs at the start of the next update, before any
// call-back or timer.
void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(_functionsMutex);
    _functions.push_back(std::move(function));
}

void Scheduler::runMainThreadFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_functionsMutex);
        // The functions run after the lock is released, so one of them may queue another without
        // deadlock. That one waits for the next update.
        functions.swap(_functions);
    }
    for (auto& function : functions) function();
}

}  // namespace eng
