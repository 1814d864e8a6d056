#pragma once

// Backend side of Texture2D; only the SDL renderer and the texture itself include this.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "eng/render/Texture2D.h"

namespace eng {

struct Texture2D::Impl {
    struct FreeRows {
        void operator()(uint8_t* rows) const { std::free(rows); }
    };
    SDL_Surface* surface = nullptr;  // owned, RGBA32
    std::unique_ptr<uint8_t, FreeRows> rows;  // the surface's pixels when laid out by us
    // Unique in the process: a freed texture's address may come back for another picture.
    uint64_t serial = 0;
};

}  // namespace eng
