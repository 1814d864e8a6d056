#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

// Writes the surface as a PNG file; false and a log line naming `who` and the file on failure.
bool saveSurfacePng(SDL_Surface* surface, const std::string& pngPath, const char* who);

}  // namespace eng
