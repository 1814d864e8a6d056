#pragma once

#include <json/value.h>

namespace harness {

// The report's "drawn": what the last frame shows that a player reads or aims at, in drawing
// order, each with its kind, name, rectangle [x, y, width, height] in design points of the
// visible area, z-order (of its branch on the layer) and magnification; texts with their text.
void drawnSection(Json::Value& report);

}  // namespace harness
