#pragma once

#include <json/value.h>

namespace harness {

// The report's "render": the renderer that drew, the density of the picture set in use, and the
// largest magnification (screen pixels per texture pixel) of any text and any picture the running
// scene shows, worked out from the scene, so also for frames that were not painted.
void renderSection(Json::Value& report);

}  // namespace harness
