#pragma once

#include <memory>
#include <string>

namespace eng {

class Backend;
class GLView;

// Colour, depth and stencil bits the game asks of its drawing surface.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// The game's application object: the engine calls its hooks at launch and when the app goes to the
// background and comes back. One instance per process.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The window lost focus: the player looks elsewhere, though the app keeps running.
    virtual void applicationDidLoseFocus() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    // A view sized to the backend's frame (the backend's window takes the title); for a launch that
    // finds no view installed.
    std::unique_ptr<GLView> createGLView(const std::string& title);

    // Attaches the backend, then runs initGLContextAttrs and applicationDidFinishLaunching.
    // False when launching failed.
    bool launch(Backend& backend);

private:
    Backend* _backend = nullptr;
};

}  // namespace eng
