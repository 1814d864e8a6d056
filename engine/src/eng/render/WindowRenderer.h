#pragma once

#include <cstdint>
#include <functional>

#include "eng/render/Renderer.h"

namespace eng {

// A renderer whose frames can be shown in a window and read back.
class WindowRenderer : public Renderer {
public:
    // Shows the finished frame in the window (nothing off-screen).
    virtual void present() = 0;
    // The window's pixels were lost: the next present shows all of the frame again.
    virtual void showAllNextTime() = 0;
    // Hands the finished frame's RGBA rows to `reader`.
    virtual void readFrame(const std::function<void(const uint8_t* pixels, int pitch)>& reader) = 0;
    // What draws: "software" or "gpu".
    virtual const char* name() const = 0;
};

}  // namespace eng
