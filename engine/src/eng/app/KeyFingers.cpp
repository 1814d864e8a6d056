/*
 * Lets two keys stand in for fingers: pressing one begins a touch, releasing it ends that touch.
 * Each key has its own touch id and held flag, so both can be down at once.
 */
#include "eng/app/KeyFingers.h"

#include "eng/app/GLView.h"
#include "eng/input/EventDispatcher.h"

namespace eng {

bool KeyFingers::handleKey(KeyCode key, bool pressed, const GLView& view, EventDispatcher& dispatcher) {
    bool* down = nullptr;
    int id = 0;
    float share = 0;
    if (key == KeyCode::KEY_LEFT_FINGER) {
        down = &_leftDown;
        id = kLeftTouchId;
        share = 0.25f;
    } else if (key == KeyCode::KEY_RIGHT_FINGER) {
        down = &_rightDown;
        id = kRightTouchId;
        share = 0.75f;
    } else {
        // False tells the caller that the key is not a finger and is still to be handled.
        return false;
    }
    if (pressed == *down) return true;  // key repeat, or a release we never saw pressed
    *down = pressed;
    const Size visible = view.getVisibleSize();
    // Halfway up the visible area, a quarter or three quarters across: with a width of 480 and
    // origin 0, x is 120 or 360.
    const Vec2 centre = view.getVisibleOrigin() + Vec2(visible.width * share, visible.height / 2);
    dispatcher.dispatchTouches(pressed ? TouchPhase::BEGAN : TouchPhase::ENDED, {{id, centre}});
    return true;
}

bool KeyFingers::isHeld(KeyCode key) const {
    if (key == KeyCode::KEY_LEFT_FINGER) return _leftDown;
    if (key == KeyCode::KEY_RIGHT_FINGER) return _rightDown;
    return false;
}

}  // namespace eng
