#pragma once

// Pictures come at 1x and 2x, fonts at 1x, 2x and 3x (texture pixels per design point), each set in
// a folder of its own under the resource folder. A screen takes the set nearest its own pixels per
// design point, so nothing is magnified much beyond 1.5; a file missing from a set falls back to the
// next lower one.
int resourceDensityFor(float pixelsPerPoint);
void useResourceDensity(float pixelsPerPoint);
