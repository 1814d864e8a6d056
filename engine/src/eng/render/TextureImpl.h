#pragma once

// Backend side of Texture2D; only the SDL renderer and the texture itself include this.

#include <cstdint>
#include <memory>

#include <SDL.h>

#include "eng/render/Texture2D.h"

namespace eng {

struct Texture2D::Impl {
    SDL_Surface* surface = nullptr;  // owned, RGBA32, its pixels in `rows` when decoded from a file
    std::unique_ptr<uint8_t[]> rows;
    // Unique in the process: a freed texture's address may come back for another picture.
    uint64_t serial = 0;
};

}  // namespace eng
