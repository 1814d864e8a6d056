#pragma once

#include <cstdint>

// Which warrior a finger commands, from its x in the game layer. Left of the strip commands the
// samurai, right of it the cowboy, and a finger inside the middle strip commands both.
enum class TouchZone { LEFT, MIDDLE, RIGHT };

struct TouchZoneBounds {
    float left = 0;   // x <= left is the left zone
    float right = 0;  // x > right is the right zone
};

// The strip is centred on half the visible width; its half-width is stripWidth / 2 in whole points.
TouchZoneBounds touchZoneBounds(float visibleWidth, uint32_t stripWidth);
TouchZone touchZoneOf(float x, const TouchZoneBounds& bounds);

// How the two side counts change when a held finger slides from x `from` to x `to`.
struct TouchCountDelta {
    int left = 0;
    int right = 0;
};
TouchCountDelta touchMoveDelta(float from, float to, const TouchZoneBounds& bounds);
