#pragma once

#include <map>
#include <memory>
#include <string>

#include "eng/app/Backend.h"
#include "eng/app/FrameClock.h"
#include "eng/app/KeyFingers.h"
#include "eng/app/WindowSettings.h"

namespace eng {

class GLView;
class WindowRenderer;

// A desktop window drawn by the graphics card or the software rasteriser (as the settings choose), mouse and multi-touch input, keys and sound.
// Mouse = touch 0; the settings' finger keys hold a finger on the left or right half; Escape is the
// back key.
// The window can be resized or made full screen (F11, Alt+Enter): the frame keeps its size and
// shape for the game and is shown letterboxed. F12 asks for a screenshot.
class WindowBackend : public Backend {
public:
    explicit WindowBackend(WindowSettings settings);
    ~WindowBackend() override;
    // False when no window could be made: failure() says why in one line.
    bool isOpen() const { return _renderer != nullptr; }
    const std::string& failure() const { return _failure; }

    Size getFrameSize() const override { return _frameSize; }
    void setTitle(const std::string& title) override;
    Renderer& getRenderer() override;
    const char* rendererName() const override;

    void pollInput() override;
    int framesDue() override;
    bool showsFrames() const override;
    void present() override;
    void waitForNextFrame() override;
    bool renderTo(const std::string& pngPath) override;

    bool shouldQuit() const override { return _quit; }
    void requestQuit() override { _quit = true; }

private:
    struct Window;
    void handleEvent(const void* sdlEvent);
    bool handleWindowKey(int sym, int mod, bool pressed);
    KeyCode keyFor(int sym) const;
    Size windowSize() const;
    // A point of the window (mouse or finger) in world points.
    Vec2 toWorld(const GLView& view, const Vec2& windowPoint) const;
    void cancelTouches();
    int fingerId(long long sdlFinger, bool allocate);

    WindowSettings _settings;
    std::unique_ptr<Window> _window;
    std::unique_ptr<WindowRenderer> _renderer;
    Size _frameSize;
    FrameClock _clock;
    KeyFingers _keyFingers;
    unsigned long long _lastTicks = 0;
    bool _mouseDown = false;
    std::map<long long, int> _fingers;  // SDL finger id -> touch id
    int _nextFingerId = 1;
    bool _quit = false;
    std::string _failure = "cannot open a window (try --headless)";
};

}  // namespace eng
