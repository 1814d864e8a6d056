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
    // One fixed frame of the director, shown.
    virtual void runFrame() = 0;
    // One turn of the run loop: input, then as many frames as are due.
    virtual void tick() = 0;
    // Draws the current scene without advancing time and writes it as PNG. False (logged) on failure.
    virtual bool renderTo(const std::string& pngPath) = 0;

    virtual bool shouldQuit() const = 0;
    virtual void requestQuit() = 0;

    // Called around each fixed frame the backend runs on its own (tick), so timed input lands on
    // the frame it was meant for even when several frames run in one turn.
    void setFrameHooks(std::function<void()> before, std::function<void()> after) {
        _beforeFrame = std::move(before);
        _afterFrame = std::move(after);
    }
    void setNoticeHandler(std::function<void(WindowNotice)> handler) { _onNotice = std::move(handler); }

protected:
    void beforeFrame() const {
        if (_beforeFrame) _beforeFrame();
    }
    void afterFrame() const {
        if (_afterFrame) _afterFrame();
    }
    void notify(WindowNotice notice) const {
        if (_onNotice) _onNotice(notice);
    }

private:
    std::function<void()> _beforeFrame, _afterFrame;
    std::function<void(WindowNotice)> _onNotice;
};

}  // namespace eng
