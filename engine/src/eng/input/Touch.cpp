/*
 * Makes a Touch from an id and a location, returned through autoreleased.
 */
#include "eng/input/Touch.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    return autoreleased(new Touch(id, location));
}

}  // namespace eng
