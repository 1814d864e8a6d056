#pragma once

#include <json/value.h>

namespace harness {

// The report's "buttons": every button of the main and pause layouts by its MainMenuTag name,
// with its tag, whether it is on screen, whether it is bright, and its rectangle
// [x, y, width, height] in design points of the visible area.
void buttonsSection(Json::Value& report);

}  // namespace harness
