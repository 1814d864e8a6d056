#pragma once

#include "eng/app/Application.h"

// The application object the engine drives at launch and across background and foreground.
class GameApplication : public eng::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidLoseFocus() override;
};
