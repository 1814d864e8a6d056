/*
 * Combines actions by driving their parts through startWithTarget, update and stop instead of
 * letting each keep its own time. Sequence, Spawn and Repeat turn their overall progress back into
 * seconds and work out each part's progress from that, while RepeatForever steps its inner action
 * directly. Each records which parts are running, so that a part started is stopped once, either
 * at its own end or when the composite is stopped early.
 */
#include <algorithm>
#include <cmath>

#include "eng/action/Actions.h"
#include "eng/schedule/TimeTolerance.h"

namespace eng {

// A part's update may stop the whole composite (a part removed the target with clean-up); the
// composites check their target after every part and give up the step once it is gone.

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        sequence->_actions.emplace_back(action);
        total += action->getDuration();
        // Running end times: parts of 1 and 2 seconds give 1 and 3. Skipped nulls add no entry, so
        // _ends and _actions share indexes.
        sequence->_ends.push_back(total);
    }
    sequence->initWithDuration(static_cast<float>(total));
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() = default;

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _started = false;
}

void Sequence::stop() {
    // Only the current part can be running; earlier ones were stopped in update and later ones
    // never started.
    if (_started && _current < _actions.size()) _actions[_current]->stop();
    _started = false;
    _current = _actions.size();
    ActionInterval::stop();
}

// Every part whose end the sequence has reached is finished in this step, so an instant part right
// after an interval part fires in the same step the interval completes.
void Sequence::update(float t) {
    const double now = t >= 1.0f ? _duration : static_cast<double>(t) * _duration;
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* part = _actions[_current].get();
        if (!_started) {
            // A part starts only when reached, so it sees the target as the earlier parts left it.
            part->startWithTarget(_target);
            _started = true;
        }
        const double begin = _current == 0 ? 0.0 : _ends[_current - 1];
        // With ends 1 and 3, t = 0.5 gives now = 1.5: the first part finishes and the second gets
        // (1.5 - 1) / 2 = 0.25. Testing t as well finishes every part at the end, even if rounding
        // the total to float left now short.
        if (t >= 1.0f || now + kTimeTolerance >= _ends[_current]) {
            part->update(1.0f);
            // The sequence's stop has already stopped this part and moved _current, so neither may
            // be touched again.
            if (!_target) return;
            part->stop();
            _started = false;
            ++_current;
            continue;
        }
        // A zero-length part ends where it begins and was finished above, so this never divides by
        // zero.
        part->update(static_cast<float>((now - begin) / part->getDuration()));
        return;
    }
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        spawn->_actions.emplace_back(action);
        longest = std::max(longest, action->getDuration());
    }
    spawn->_finished.assign(spawn->_actions.size(), false);
    spawn->initWithDuration(longest);
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() = default;

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    for (auto& action : _actions) action->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        // Parts that reached their own end were stopped in update; marking the rest makes a second
        // stop harmless.
        if (!_finished[i]) _actions[i]->stop();
        _finished[i] = true;
    }
    ActionInterval::stop();
}

// Parts shorter than the spawn finish at their own end and are not updated again.
void Spawn::update(float t) {
    const double now = static_cast<double>(t) * _duration;
    for (std::size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* part = _actions[i].get();
        const double length = part->getDuration();
        // For parts of 1 and 4 seconds, t = 0.5 gives now = 2: the first ends and the second gets
        // 0.5. A zero-length part ends on the first update, before any division.
        const bool ends = t >= 1.0f || now + kTimeTolerance >= length;
        part->update(ends ? 1.0f : static_cast<float>(now / length));
        if (!_target) return;
        if (ends) {
            part->stop();
            _finished[i] = true;
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* repeat = new Repeat();
    repeat->_inner = action;
    repeat->_times = times;
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() = default;

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _total = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // The inner action is running exactly while rounds remain, so with zero times it is neither
    // started nor stopped.
    if (_total < _times) _inner->stop();
    _total = _times;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (_times == 0) return;
    const double length = _inner->getDuration();
    const double now = static_cast<double>(t) * _duration;
    unsigned completed = _times;
    // With three rounds of 2 seconds, t = 0.75 gives now = 4.5, so two rounds are complete and the
    // third gets 0.25. A zero-length inner action skips the division and runs all its rounds in
    // one update.
    if (t < 1.0f && length > 0) {
        completed = std::min(_times, static_cast<unsigned>(std::floor((now + kTimeTolerance) / length)));
    }
    while (_total < completed) {
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        ++_total;
        if (_total < _times) _inner->startWithTarget(_target);
    }
    if (_total < _times) _inner->update(static_cast<float>((now - _total * length) / length));
}

bool Repeat::isDone() const {
    // Done is judged by rounds completed, not by the clock.
    return !_firstTick && _total >= _times;
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* forever = new RepeatForever();
    forever->_inner = action;
    forever->autorelease();
    return forever;
}

RepeatForever::~RepeatForever() = default;

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

// A finished round restarts at once and is handed the time it overran, so rounds do not drift.
void RepeatForever::step(float dt) {
    _inner->step(dt);
    if (!_target || !_inner->isDone()) return;
    // Read before the restart, which sets the elapsed time back to zero. A 1 second round at 1.25
    // passes 0.25 to the next.
    const double over = static_cast<double>(_inner->getElapsed()) - _inner->getDuration();
    _inner->startWithTarget(_target);
    // A zero-length action would overrun by the whole step, so it is left to run one round per
    // step.
    if (_inner->getDuration() > 0 && over > kTimeTolerance) _inner->step(static_cast<float>(over));
}

}  // namespace eng
