#pragma once

#include <string>

#include "eng/math/Math.h"

namespace eng {

// Which renderer draws a window: the graphics card's when there is one (AUTO), or as chosen.
enum class RendererChoice { AUTO, GPU, SOFTWARE };

// What the game decides about its desktop window: the engine has no name or keys of its own.
struct WindowSettings {
    // The window is this many pixels big, scaled down (keeping its shape) to fit the desktop.
    Size preferred = Size(450, 800);
    std::string title;
    // Lower-case letter keys that hold a finger on the left and the right half; 0 for none.
    char leftFingerKey = 0;
    char rightFingerKey = 0;
    RendererChoice renderer = RendererChoice::AUTO;
};

}  // namespace eng
