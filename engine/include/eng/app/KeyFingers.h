#pragma once

#include "eng/input/Touch.h"

namespace eng {

class EventDispatcher;
class GLView;

// Desktop keys that hold a finger on one half of the screen: the touch begins at the centre of that
// half on key down and ends on key up. Repeats while held are ignored.
class KeyFingers {
public:
    // Touch ids used for the two held fingers (clear of mouse id 0 and of real fingers).
    static constexpr int kLeftTouchId = 1000;
    static constexpr int kRightTouchId = 1001;

    // True when `key` is one of the finger keys (and was handled).
    bool handleKey(KeyCode key, bool pressed, const GLView& view, EventDispatcher& dispatcher);
    // Forgets held keys without sending anything (the dispatcher has cancelled every touch).
    void releaseAllSilently() { _leftDown = _rightDown = false; }
    bool isHeld(KeyCode key) const;

private:
    bool _leftDown = false, _rightDown = false;
};

}  // namespace eng
