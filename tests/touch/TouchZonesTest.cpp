/*
 * Checks the arithmetic that sorts a finger by side, with no layer or director involved.
 * touchZoneBounds turns a screen width and a strip width into two limits, touchZoneOf places an x
 * between them, and touchMoveDelta compares the zones at both ends of a move to get the change in
 * each finger count.
 */
#include <gtest/gtest.h>

#include "warrior/TouchZones.h"
#include "support/CaseNames.h"

namespace {

struct ZoneCase {
    float width;
    uint32_t strip;
    float x;
    TouchZone expected;
};

void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << "width " << c.width << " strip " << c.strip << " x " << c.x;
}

class TouchZoneOf : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(TouchZoneOf, SortsAFingerBySide) {
    const ZoneCase& c = GetParam();
    EXPECT_EQ(touchZoneOf(c.x, touchZoneBounds(c.width, c.strip)), c.expected)
        << "width " << c.width << " strip " << c.strip << " x " << c.x;
}

// The x values sit on a limit and just past it, because a limit belongs to the zone on its left:
// with limits 220 and 260, x 220 is still left and x 260 still middle. A strip of 41 has the same
// limits as one of 40, since half of it is cut to 20 whole points.
INSTANTIATE_TEST_SUITE_P(
    Zones, TouchZoneOf,
    ::testing::Values(
        // Without a strip the centre line belongs to the left.
        ZoneCase{480, 0, 0, TouchZone::LEFT}, ZoneCase{480, 0, 240, TouchZone::LEFT},
        ZoneCase{480, 0, 240.01f, TouchZone::RIGHT}, ZoneCase{480, 0, 479, TouchZone::RIGHT},
        // A strip of 1 point is no strip: its half-width is 0 whole points.
        ZoneCase{480, 1, 240, TouchZone::LEFT}, ZoneCase{480, 1, 240.5f, TouchZone::RIGHT},
        // A 40-point strip spans (220, 260].
        ZoneCase{480, 40, 220, TouchZone::LEFT}, ZoneCase{480, 40, 220.5f, TouchZone::MIDDLE},
        ZoneCase{480, 40, 260, TouchZone::MIDDLE}, ZoneCase{480, 40, 260.5f, TouchZone::RIGHT},
        // An odd width loses its half point.
        ZoneCase{480, 41, 220, TouchZone::LEFT}, ZoneCase{480, 41, 260.5f, TouchZone::RIGHT},
        // The centre is half the visible width; the visible origin is not added.
        ZoneCase{450, 0, 225, TouchZone::LEFT}, ZoneCase{450, 0, 226, TouchZone::RIGHT}),
                         PrintedCaseName());

// `left` and `right` are signed changes to the two finger counts, not the counts themselves.
struct MoveCase {
    const char* name;
    float from, to;
    int left, right;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchMoveDelta : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TouchMoveDelta, ChangesOnlyTheCountsTheMoveImplies) {
    const MoveCase& c = GetParam();
    // The limits are 220 and 260. A finger counts as (1, 0) on the left, (1, 1) in the middle and
    // (0, 1) on the right, and the delta is the new pair minus the old one: left to middle gives
    // (0, +1), left to right (-1, +1).
    const TouchCountDelta delta = touchMoveDelta(c.from, c.to, touchZoneBounds(480, 40));
    EXPECT_EQ(delta.left, c.left) << c.name;
    EXPECT_EQ(delta.right, c.right) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TouchMoveDelta,
    ::testing::Values(MoveCase{"left to right", 100, 400, -1, +1}, MoveCase{"right to left", 400, 100, +1, -1},
                      MoveCase{"left to middle", 100, 240, 0, +1}, MoveCase{"middle to left", 240, 100, 0, -1},
                      MoveCase{"right to middle", 400, 240, +1, 0}, MoveCase{"middle to right", 240, 400, -1, 0},
                      MoveCase{"within left", 10, 200, 0, 0}, MoveCase{"within middle", 221, 259, 0, 0},
                      MoveCase{"within right", 300, 470, 0, 0}),
                         PrintedCaseName());

}  // namespace
