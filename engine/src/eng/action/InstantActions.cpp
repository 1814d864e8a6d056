/*
 * Actions that take effect at once: update ignores the progress value and changes the target or
 * calls a function. Firing once per run is up to the step or composite that drives them.
 */
#include "eng/action/Actions.h"
#include "eng/scene/Node.h"

namespace eng {

Show* Show::create() { return autoreleased(new Show()); }

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return autoreleased(action);
}

void RemoveSelf::update(float) {
    // Clean-up can stop this very action and clear _target, so nothing follows the call.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    auto* action = new CallFuncN();
    action->_callback = std::move(callback);
    return autoreleased(action);
}

void CallFuncN::update(float) {
    if (_callback && _target) _callback(_target);
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* action = new CallFunc();
    action->_callback = std::move(callback);
    return autoreleased(action);
}

void CallFunc::update(float) {
    // Needs no target, unlike CallFuncN; an empty function is skipped because calling one throws.
    if (_callback) _callback();
}

}  // namespace eng
