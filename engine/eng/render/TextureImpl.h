#pragma once

// Backend side of Texture2D; only the SDL renderer and the texture itself include this.

#include <map>
#include <set>

#include <SDL.h>

#include "eng/render/Texture2D.h"

namespace eng {

struct Texture2D::Impl {
    SDL_Surface* surface = nullptr;                      // owned, RGBA32
    std::map<SDL_Renderer*, SDL_Texture*> gpuCopies;    // owned, one per renderer that drew it

    // Every live texture, so that a renderer going away can drop its copies first.
    static std::set<Impl*>& live();
};

// Drops the copies made by `renderer` from every live texture.
void forgetTexturesOf(SDL_Renderer* renderer);

}  // namespace eng
