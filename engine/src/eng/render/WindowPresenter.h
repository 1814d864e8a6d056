#pragma once

#include <vector>

#include "eng/render/SoftRasterizer.h"

struct SDL_Surface;
struct SDL_Window;

namespace eng {

// Copies finished frames into a window's surface, centred between black bars, and shows them.
// Only the rows that changed are copied and sent, unless the window's surface is new or its
// pixels were lost (exposed), when the whole window is drawn again.
class WindowPresenter {
public:
    explicit WindowPresenter(SDL_Window* window) : _window(window) {}
    SDL_Window* window() const { return _window; }

    // `changed`: the rows of `frame` painted since the last call.
    void show(SDL_Surface* frame, const std::vector<RowBand>& changed);
    // The window's pixels are lost; the next show draws all of it.
    void showAllNextTime() { _whole = true; }

private:
    SDL_Window* _window;  // not owned
    const SDL_Surface* _shown = nullptr;  // the window surface last drawn on
    int _shownWidth = 0, _shownHeight = 0;
    int _frameWidth = 0, _frameHeight = 0;
    bool _whole = true;
};

}  // namespace eng
