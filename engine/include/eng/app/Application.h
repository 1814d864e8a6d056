#pragma once

#include <memory>
#include <string>

namespace eng {

class Backend;
class GLView;

// The game's application object: the engine calls its hooks at launch and when the app goes to the
// background and comes back. One instance per process.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // The window lost focus: the player looks elsewhere, though the app keeps running.
    virtual void applicationDidLoseFocus() {}

    // A view sized to the backend's frame (the backend's window takes the title); for a launch that
    // finds no view installed.
    std::unique_ptr<GLView> createGLView(const std::string& title);

    // Attaches the backend, then runs applicationDidFinishLaunching.
    // False when launching failed.
    bool launch(Backend& backend);

private:
    Backend* _backend = nullptr;
};

}  // namespace eng
