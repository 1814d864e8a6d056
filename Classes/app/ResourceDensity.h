#pragma once

// Pictures come at 1x and 2x, fonts at 1x, 2x, 3x and 4x (texture pixels per design point), each set
// in a folder of its own under the resource folder. A screen takes a set dense enough that a text
// at the top of its 1.2 pulse is magnified at most 1.5 times; a file missing from a set falls back
// to the next lower one.
int resourceDensityFor(float pixelsPerPoint);
void useResourceDensity(float pixelsPerPoint);
