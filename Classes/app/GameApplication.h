#pragma once

#include "eng/app/Application.h"

// The application object the engine drives at launch and across background and foreground.
class GameApplication : public eng::Application {
public:
    // Names the save's folder, so the engine's default writable path is the game's.
    GameApplication();
    ~GameApplication() override = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidLoseFocus() override;
};
