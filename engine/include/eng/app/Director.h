#pragma once

#include <memory>
#include <vector>

#include "eng/app/GLView.h"
#include "eng/base/Ref.h"
#include "eng/input/EventDispatcher.h"
#include "eng/math/Math.h"

namespace eng {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;

// Runs the scene. One step: pending scene switch, scheduler update (which steps the action manager),
// autorelease pool drained, retired scenes released. Drawing is apart from stepping: the frame loop
// (FrameLoop) draws the last step of its turn. Time advances in whole frames.
class Director {
public:
    static Director& getInstance();
    // Drops every scene, listener, schedule and the view; the next getInstance() starts fresh (tests).
    static void reset();

    void setOpenGLView(std::unique_ptr<GLView> view);
    GLView* getOpenGLView() const { return _view.get(); }

    void runWithScene(Scene* scene);
    // The new scene takes over at the start of the next frame; the old one is released after it.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher& getEventDispatcher() { return _dispatcher; }

    void setAnimationInterval(float seconds) { _animationInterval = seconds; }
    float getAnimationInterval() const { return _animationInterval; }
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    void setContentScaleFactor(float f) { _contentScaleFactor = f; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Advances one frame of getAnimationInterval() seconds (nothing while the animation is stopped).
    void step();
    // Renders the running scene without advancing time.
    void drawScene(Renderer& renderer);
    unsigned getTotalFrames() const { return _totalFrames; }
    // Seconds of game time since launch (frames run times the frame interval).
    double getTotalTime() const { return _totalTime; }

private:
    Director();
    ~Director();
    void setNextScene();
    bool hasDesignedView() const;

    std::unique_ptr<GLView> _view;
    Scheduler* _scheduler = nullptr;          // owned reference
    ActionManager* _actionManager = nullptr;  // owned reference
    EventDispatcher _dispatcher;
    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // retained
    std::vector<Scene*> _retiredScenes;  // released after the frame that replaced them
    float _animationInterval = 1.0f / 60.0f;
    bool _animating = true;
    float _contentScaleFactor = 1.0f;
    unsigned _totalFrames = 0;
    double _totalTime = 0;
};

}  // namespace eng
