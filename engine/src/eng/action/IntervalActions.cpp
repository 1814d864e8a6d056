/*
 * Actions that move one property of a node from a start to a goal over a duration, plus a plain
 * delay and one that feeds a callback. For the node actions, init() stores the goal and
 * startWithTarget() reads the node's value at that moment, so the start is taken when the action
 * begins and not when it is created. update(t) computes the value afresh from that stored start
 * and the progress t, so rounding errors do not build up from frame to frame. startWithTarget()
 * therefore has to run before the first update().
 */
#include <cmath>

#include "eng/action/Actions.h"
#include "eng/scene/Node.h"

namespace eng {

namespace {
float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// Rounds to the nearest step instead of cutting off: from 0 to 255 at t = 0.5 gives 127.5 and so
// 128. Keep t within 0 to 1, since a result outside 0 to 255 does not fit the byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(lerp(from, to, t)));
}
}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    _end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (_target) _target->setPosition(Vec2(lerp(_start.x, _end.x, t), lerp(_start.y, _end.y, t)));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

// Sets an absolute position counted from _start, so a position set by other code while this runs
// is overwritten at the next update.
void MoveBy::update(float t) {
    if (_target) _target->setPosition(_start + _delta * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    return createAutoreleased<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees) {
    _delta = deltaDegrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    _end = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // fmod drops whole turns and keeps the sign: 725 becomes 5, -370 becomes -10. The node looks
    // the same at the reduced angle.
    _start = std::fmod(target->getRotation(), 360.0f);
    _delta = std::fmod(_end - _start, 360.0f);
    // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node turns on to 370 instead of back through a nearly full circle. A difference of
    // exactly 180 either way is left alone.
    if (_delta > 180) _delta -= 360;
    if (_delta < -180) _delta += 360;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _delta * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return createAutoreleased<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    ScaleBy* action = createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
    // The factors need fields of their own because startWithTarget() overwrites _endX and _endY
    // with the goal it works out. A second start then multiplies by the same factors again.
    action->_byX = scaleX;
    action->_byY = scaleY;
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first, as it reads the _startX and _startY used below. A node at scale 2 with a
    // factor of 1.5 gets the goal 3.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    _to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

// Only the goal is given here. The fade does not begin by setting the opacity to 0, so a node that
// should appear from nothing must be transparent beforehand.
FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, uint8_t{255}); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, uint8_t{0}); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return createAutoreleased<TintTo>(duration, Color3B(r, g, b));
}

bool TintTo::init(float duration, const Color3B& color) {
    _to = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (_target) {
        _target->setColor(Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t), lerpByte(_from.b, _to.b, t)));
    }
}

Blink* Blink::create(float duration, int blinks) { return createAutoreleased<Blink>(duration, blinks); }

bool Blink::init(float duration, int blinks) {
    // A negative count becomes 0, which update() treats as no blinking at all, before it divides
    // by the count.
    _blinks = blinks < 0 ? 0 : blinks;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

// Each blink is one slice of the duration: hidden in its first half, shown in its second.
void Blink::update(float t) {
    if (!_target) return;
    // The end restores the visibility found at the start, so a node that was hidden before
    // blinking is hidden again afterwards.
    if (t >= 1.0f || _blinks == 0) {
        _target->setVisible(_originalVisible);
        return;
    }
    const float slice = 1.0f / static_cast<float>(_blinks);
    // With two blinks a slice is 0.5: the node is hidden up to t = 0.25, shown until just before
    // 0.5, then hidden again up to 0.75.
    _target->setVisible(std::fmod(t, slice) > slice / 2);
}

// An action stopped in the hidden half of a blink would otherwise leave the node invisible.
void Blink::stop() {
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    return autoreleased(action);
}

// Nothing to change on the node; the action only takes up its duration.
void DelayTime::update(float) {}

ActionFloat* ActionFloat::create(float duration, float from, float to, std::function<void(float)> callback) {
    return createAutoreleased<ActionFloat>(duration, from, to, std::move(callback));
}

bool ActionFloat::init(float duration, float from, float to, std::function<void(float)> callback) {
    _from = from;
    _to = to;
    _callback = std::move(callback);
    return initWithDuration(duration);
}

// Works without touching the target. With an empty callback the action just runs out its time.
void ActionFloat::update(float t) {
    if (_callback) _callback(lerp(_from, _to, t));
}

}  // namespace eng
