#include "eng/render/SurfacePng.h"

#include <SDL.h>
#include <SDL_image.h>

#include "eng/base/Log.h"

namespace eng {

bool saveSurfacePng(SDL_Surface* surface, const std::string& pngPath, const char* who) {
    // Buffered bytes reach the file only when it is closed, so a full disk shows up there.
    SDL_RWops* out = surface ? SDL_RWFromFile(pngPath.c_str(), "wb") : nullptr;
    bool saved = out && IMG_SavePNG_RW(surface, out, 0) == 0;
    if (out && SDL_RWclose(out) != 0) saved = false;
    if (!saved) logError("%s: cannot write \"%s\": %s", who, pngPath.c_str(), IMG_GetError());
    return saved;
}

}  // namespace eng
