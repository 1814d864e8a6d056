#pragma once

#include "eng/base/Ref.h"
#include "eng/math/Math.h"

namespace eng {

// One finger. Locations are in world (design) points, origin bottom left of the design area.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previous; }
    Vec2 getStartLocation() const { return _start; }
    void moveTo(const Vec2& location) { _previous = _location; _location = location; }

private:
    Touch(int id, const Vec2& location) : _id(id), _location(location), _previous(location), _start(location) {}
    int _id;
    Vec2 _location, _previous, _start;
};

enum class KeyCode {
    KEY_NONE = 0,
    KEY_BACK,    // Escape on a desktop, the back key on a phone
    KEY_LEFT_FINGER,   // desktop key that holds a finger on the left half
    KEY_RIGHT_FINGER,  // desktop key that holds a finger on the right half
    KEY_OTHER,
};

}  // namespace eng
