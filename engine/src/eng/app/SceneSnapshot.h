#pragma once

#include <string>

namespace eng {

class Renderer;

// Draws the running scene on `renderer` without advancing time and writes it as PNG.
// False (logged by the renderer) when the file cannot be written.
bool snapshotScene(Renderer& renderer, const std::string& pngPath);

}  // namespace eng
