/*
 * Supplies the concrete actions that change a node's position, rotation, scale, opacity, colour or
 * visibility, call back, or combine other actions. Interval actions do their work in update(t),
 * fed with normalised time by ActionInterval, while instant ones do it once. The target is known
 * only from startWithTarget() on, so that call has to come before any step. Containers hold their
 * children through RefPtr and take part in start and stop as well as in the stepping.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "eng/action/Action.h"
#include "eng/base/Ref.h"
#include "eng/math/Math.h"

namespace eng {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    // create() gets just the end position, because the start depends on a node that is not known
    // until startWithTarget().
    Vec2 _start, _end;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Vec2 _start, _delta;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    float _start = 0, _delta = 0;
};

// Turns the short way round to the target angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    // For the short way round, a turn from 350 to 10 degrees is a delta of +20, not -340.
    float _start = 0, _end = 0, _delta = 0;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    // update() is not overridden here, so ScaleTo::update() does the scaling; the inherited start
    // and end fields must be ready when this returns.
    void startWithTarget(Node* target) override;
private:
    float _byX = 1, _byY = 1;
    // Lets ScaleTo's members reach _byX and _byY, which are private here.
    friend class ScaleTo;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    // Protected so that FadeIn and FadeOut can reach them. A difference of the two may be negative
    // (0 - 255 is -255) and must not be stored in a uint8_t.
    uint8_t _from = 255, _to = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
private:
    Color3B _from, _to;
};

// Toggles visibility `blinks` times over the duration; restores the original visibility when stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    bool init(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
private:
    int _blinks = 0;
    // Has to be read before the first toggle, or stop() would restore a blinked state.
    bool _originalVisible = true;
};

// Adds no state of its own: the inherited duration is what takes up time, for instance between two
// neighbours in a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override;
};

// Interval action whose per-step work is a function of normalised time.
class ActionFloat : public ActionInterval {
public:
    // Both ends are given up front and nothing is read from the node, so there is no
    // startWithTarget() override.
    static ActionFloat* create(float duration, float from, float to, std::function<void(float value)> callback);
    bool init(float duration, float from, float to, std::function<void(float)> callback);
    void update(float t) override;
private:
    float _from = 0, _to = 0;
    // Held by value, so whatever the callable captures lives as long as the action; raw pointers
    // in it must stay valid that long.
    std::function<void(float)> _callback;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    // The manager retains the target while its actions run, so the node outlives its own removal
    // here.
    void update(float t) override;
private:
    bool _cleanup = true;
};

// Calls back with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    void update(float t) override;
private:
    std::function<void(Node*)> _callback;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    void update(float t) override;
private:
    std::function<void()> _callback;
};

// Runs its actions one after the other; its duration is their sum.
class Sequence : public ActionInterval {
public:
    // Takes FiniteTimeAction, so instant and interval actions can be mixed, as can nested Sequence
    // and Spawn objects.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    // A child may have work to do in its own stop(), as Blink has, so cutting a sequence short
    // concerns the child then running.
    void stop() override;
    void update(float t) override;
private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    // Durations of 1, 2 and 0.5 seconds give ends of 1, 3 and 3.5; the last one is the whole
    // duration.
    std::vector<double> _ends;  // cumulative end times
    std::size_t _current = 0;
    bool _started = false;
};

// Runs its actions together; its duration is the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    // Shorter children end before the whole does: beside a 2 second action, a 1 second one is over
    // at t = 0.5.
    std::vector<bool> _finished;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Overridden so that the end of the run is not left to ActionInterval's own test.
    bool isDone() const override;
private:
    RefPtr<FiniteTimeAction> _inner;
    // Unsigned, so a negative count passed to create() would turn into a huge one.
    unsigned _times = 0, _total = 0;
};

// Derives from Action directly: without an end it has no duration, and the type system keeps it
// out of Sequence, Spawn and Repeat. It runs until it is removed from its manager.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace eng
