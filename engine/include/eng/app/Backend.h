#pragma once

#include <functional>
#include <string>

#include "eng/math/Math.h"

namespace eng {

class Renderer;

// What a window tells the program that runs it, beyond touches and keys.
enum class WindowNotice {
    LOST_FOCUS,  // focus went elsewhere or the window was minimised
    SCREENSHOT,  // the player asked for a screenshot of the frame shown
};

// Where frames are shown and input comes from: a desktop window or an off-screen surface.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Size getFrameSize() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual Renderer& getRenderer() = 0;
    // What draws the frames: "software" or "gpu".
    virtual const char* rendererName() const = 0;

    // Turns pending platform events into touches, keys and lifecycle calls.
    virtual void pollInput() = 0;
    // Frames the frame loop runs this turn: always one headless, what the clock owes in a window.
    virtual int framesDue() = 0;
    // Whether the last frame of a turn is drawn and shown (not in a hidden window, not headless
    // unless every frame is wanted).
    virtual bool showsFrames() const = 0;
    // Shows the frame just drawn.
    virtual void present() = 0;
    // Sleeps until the next frame is due, for a program that turns the frame loop itself (the
    // desktop); a browser calls the loop once per animation frame and never waits.
    virtual void waitForNextFrame() {}
    // Draws the current scene without advancing time and writes it as PNG. False (logged) on failure.
    virtual bool renderTo(const std::string& pngPath) = 0;

    virtual bool shouldQuit() const = 0;
    virtual void requestQuit() = 0;

    void setNoticeHandler(std::function<void(WindowNotice)> handler) { _onNotice = std::move(handler); }

protected:
    void notify(WindowNotice notice) const {
        if (_onNotice) _onNotice(notice);
    }

private:
    std::function<void(WindowNotice)> _onNotice;
};

}  // namespace eng
