#pragma once

#include "eng/base/Ref.h"

namespace eng {

class Node;

// Base of all actions. An action runs on one target node at a time, driven by an ActionManager.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the state at normalised time t in [0, 1].
    virtual void update(float t);

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    Node* _target = nullptr;          // not retained: the manager keeps the target alive
    int _tag = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }

protected:
    float _duration = 0;
};

// Finite action whose state is a function of normalised time. Subclasses implement update(t);
// a zero duration jumps to t = 1 on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(_elapsed); }

protected:
    // The normalised time this step reaches: elapsed / duration, 1 once the duration is reached.
    float progress() const;
    double _elapsed = 0;  // double: long runs of float frame steps must not drift
    bool _firstTick = true;
};

// Finite action of zero duration that does its work once.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;

protected:
    bool _done = false;
};

}  // namespace eng
