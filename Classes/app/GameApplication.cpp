#include "app/GameApplication.h"

#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "eng/assets/FileUtils.h"
#include "app/GameIdentity.h"
#include "app/ResourceDensity.h"
#include "app/ScreenAdaptation.h"
#include "game/GameControl.h"

GameApplication::GameApplication() {
    eng::FileUtils::getInstance().setDataFolderName(gameidentity::kDataFolderName);
}

bool GameApplication::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::getInstance();
    if (!director.getOpenGLView()) {
        director.setOpenGLView(createGLView(gameidentity::kWindowTitle));
    }
    director.setAnimationInterval(1.0f / 60.0f);

    ScreenAdaptation adaptation;
    adaptation.adaptation(eng::ResolutionPolicy::FIXED_HEIGHT);
    adaptation.setContentScale();
    useResourceDensity(director.getOpenGLView()->getScaleY());

    eng::Scene* scene = GameControl::createScene();
    if (!scene) return false;
    director.runWithScene(scene);
    return true;
}

// A game in progress is paused as the back key would pause it, then the frame loop stops until the
// app comes back; the player resumes from the pause screen.
void GameApplication::applicationDidEnterBackground() {
    applicationDidLoseFocus();
    eng::Director::getInstance().stopAnimation();
}

void GameApplication::applicationDidLoseFocus() {
    if (GameControl* layer = GameControl::getCurLayer()) {
        layer->pauseWhileAway();
    }
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::getInstance().startAnimation();
}
