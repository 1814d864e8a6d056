#include "app/GameApplication.h"

#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "app/ScreenAdaptation.h"
#include "game/GameControl.h"

namespace {
const char* const kWindowTitle = "MelonadeCpp";
}

void GameApplication::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::getInstance();
    if (!director.getOpenGLView()) {
        director.setOpenGLView(createGLView(kWindowTitle));
    }
    director.setAnimationInterval(1.0f / 60.0f);

    ScreenAdaptation adaptation;
    adaptation.adaptation(eng::ResolutionPolicy::FIXED_HEIGHT);
    adaptation.setContentScale();

    director.runWithScene(GameControl::createScene());
    return true;
}

// A game in progress is not paused: the frame loop simply stops until the app comes back.
void GameApplication::applicationDidEnterBackground() {
    eng::Director::getInstance().stopAnimation();
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::getInstance().startAnimation();
}
