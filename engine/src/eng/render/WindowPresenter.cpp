/*
 * Compares the window surface and the frame size with those of the last full draw, then either
 * redraws the whole window or copies just the changed bands of rows.
 */
#include "eng/render/WindowPresenter.h"

#include <SDL.h>

namespace eng {

void WindowPresenter::show(SDL_Surface* frame, const std::vector<RowBand>& changed) {
    SDL_Surface* shown = SDL_GetWindowSurface(_window);
    if (!shown || !frame) return;
    // A resized window gets a new surface, possibly at the old address.
    if (shown != _shown || shown->w != _shownWidth || shown->h != _shownHeight || frame->w != _frameWidth ||
        frame->h != _frameHeight) {
        _whole = true;
    }
    // The frame is copied as it is, alpha and all.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    // Both go negative when the frame is larger than the window; the blit then cuts the overhang
    // off on both sides.
    const int left = (shown->w - frame->w) / 2, top = (shown->h - frame->h) / 2;
    if (_whole) {
        SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
        SDL_Rect where{left, top, frame->w, frame->h};
        SDL_BlitSurface(frame, nullptr, shown, &where);
        SDL_UpdateWindowSurface(_window);
        _shown = shown;
        _shownWidth = shown->w;
        _shownHeight = shown->h;
        _frameWidth = frame->w;
        _frameHeight = frame->h;
        _whole = false;
        return;
    }
    std::vector<SDL_Rect> sent;
    for (const RowBand& rows : changed) {
        // Both ends of a band belong to it: rows 4 to 6 make a height of three.
        SDL_Rect from{0, rows.first, frame->w, rows.last - rows.first + 1};
        SDL_Rect to{left, top + rows.first, from.w, from.h};
        SDL_BlitSurface(frame, &from, shown, &to);
        // SDL has cut `to` down to the part it drew, so a band wholly outside the window is empty
        // here and is not sent.
        if (to.w > 0 && to.h > 0) sent.push_back(to);
    }
    if (!sent.empty()) SDL_UpdateWindowSurfaceRects(_window, sent.data(), static_cast<int>(sent.size()));
}

}  // namespace eng
