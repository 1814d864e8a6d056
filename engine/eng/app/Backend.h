#pragma once

#include <string>

#include "eng/math/Math.h"

namespace eng {

class Renderer;

// Where frames are shown and input comes from: a desktop window or an off-screen surface.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Size getFrameSize() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual Renderer& getRenderer() = 0;

    // Turns pending platform events into touches, keys and lifecycle calls.
    virtual void pollInput() = 0;
    // One fixed frame of the director, shown.
    virtual void runFrame() = 0;
    // One turn of the run loop: input, then as many frames as are due.
    virtual void tick() = 0;
    // Draws the current scene without advancing time and writes it as PNG. False (logged) on failure.
    virtual bool renderTo(const std::string& pngPath) = 0;

    virtual bool shouldQuit() const = 0;
    virtual void requestQuit() = 0;
};

}  // namespace eng
