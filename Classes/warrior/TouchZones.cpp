#include "warrior/TouchZones.h"

TouchZoneBounds touchZoneBounds(float visibleWidth, uint32_t stripWidth) {
    const float centre = visibleWidth / 2;
    const auto halfStrip = static_cast<float>(stripWidth / 2);
    return {centre - halfStrip, centre + halfStrip};
}

TouchZone touchZoneOf(float x, const TouchZoneBounds& bounds) {
    if (x > bounds.right) return TouchZone::RIGHT;
    if (x <= bounds.left) return TouchZone::LEFT;
    return TouchZone::MIDDLE;
}

TouchCountDelta touchMoveDelta(float from, float to, const TouchZoneBounds& bounds) {
    const TouchZone was = touchZoneOf(from, bounds);
    const TouchZone is = touchZoneOf(to, bounds);
    if (was == is) return {};
    // A finger in the middle already counts for both sides, so entering or leaving it only
    // touches the count of the side the finger did not come from or go to.
    if (was == TouchZone::LEFT && is == TouchZone::RIGHT) return {-1, +1};
    if (was == TouchZone::RIGHT && is == TouchZone::LEFT) return {+1, -1};
    if (was == TouchZone::LEFT) return {0, +1};   // into the middle
    if (is == TouchZone::LEFT) return {0, -1};    // out of the middle
    if (was == TouchZone::RIGHT) return {+1, 0};  // into the middle
    return {-1, 0};                               // middle to right
}
