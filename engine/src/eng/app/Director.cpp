/*
 * Holds the running scene, the scheduler and the action manager, and advances the game in fixed
 * steps. Each step() brings in a queued scene, runs the scheduler, empties the autorelease pool
 * and last releases the scenes that were replaced. drawScene() paints the present state without
 * advancing it. The first scene is entered at once by runWithScene(), while later ones wait in
 * _nextScene for the next step.
 */
#include "eng/app/Director.h"

#include <climits>

#include "eng/action/ActionManager.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Scene.h"
#include "eng/schedule/Scheduler.h"

namespace eng {

namespace {
Director* s_director = nullptr;
// Without a view the world is the portrait design area the engine was made for.
constexpr Size kDefaultDesignSize(480, 800);
}  // namespace

Director& Director::getInstance() {
    if (!s_director) s_director = new Director();
    return *s_director;
}

void Director::reset() {
    // The instance stays reachable while it tears down: dying nodes unregister through getInstance().
    delete s_director;
    s_director = nullptr;
}

Director::Director() {
    _scheduler = Scheduler::create();
    _scheduler->retain();
    _actionManager = ActionManager::create();
    _actionManager->retain();
    // Actions step before every other per-frame update.
    ActionManager* manager = _actionManager;
    _scheduler->scheduleUpdate(_actionManager, INT_MIN, false, [manager](float dt) { manager->update(dt); });
}

// Fingers still down are dropped, not cancelled: at tear-down no handler may run any more.
Director::~Director() {
    for (Scene* scene : {_runningScene, _nextScene}) {
        if (!scene) continue;
        // A scene still queued was not entered, so it gets cleanup() and release() but no
        // onExit().
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        scene->release();
    }
    _runningScene = _nextScene = nullptr;
    // These had onExit() and cleanup() when they were replaced; only the reference is left to give
    // back.
    for (Scene* scene : _retiredScenes) scene->release();
    _retiredScenes.clear();
    // Emptied while the scheduler and action manager still exist, because nodes dying here
    // unregister themselves.
    AutoreleasePool::getInstance().clear();
    _dispatcher.removeAllEventListeners();
    _scheduler->unscheduleAllForTarget(_actionManager);
    _actionManager->removeAllActions();
    _actionManager->release();
    _scheduler->release();
}

void Director::setOpenGLView(std::unique_ptr<GLView> view) {
    _view = std::move(view);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    _runningScene = scene;
    _runningScene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == _nextScene) return;
    scene->retain();
    // The last call before a step wins: a scene queued earlier gives up its reference and is not
    // shown.
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::setNextScene() {
    if (!_nextScene) return;
    // Fingers down belong to the old screen; its listeners hear them cancelled before it goes.
    _dispatcher.cancelAllTouches(InputSource::ENGINE);
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        // Released only at the end of step(), so the old scene outlives the scheduler update and
        // the pool clearing of this step.
        _retiredScenes.push_back(_runningScene);
    }
    _runningScene = _nextScene;
    // Cleared before onEnter(), so a scene that calls replaceScene() while entering has its
    // request kept for the next step.
    _nextScene = nullptr;
    _runningScene->onEnter();
}

bool Director::hasDesignedView() const {
    return _view && _view->getDesignResolutionSize() != Size::ZERO;
}

Size Director::getWinSize() const {
    return hasDesignedView() ? _view->getDesignResolutionSize() : kDefaultDesignSize;
}

Size Director::getVisibleSize() const {
    return hasDesignedView() ? _view->getVisibleSize() : kDefaultDesignSize;
}

Vec2 Director::getVisibleOrigin() const {
    return hasDesignedView() ? _view->getVisibleOrigin() : Vec2::ZERO;
}

void Director::step() {
    if (!_animating) return;
    ++_totalFrames;
    // Game time grows by the fixed interval, not by measured time, so the same number of steps
    // gives the same total.
    _totalTime += _animationInterval;
    setNextScene();
    _scheduler->update(_animationInterval);
    AutoreleasePool::getInstance().clear();
    std::vector<Scene*> retired;
    // Taking the list first means a scene retired during these releases goes into the emptied
    // member, not into the vector being walked.
    retired.swap(_retiredScenes);
    for (Scene* scene : retired) scene->release();
}

void Director::drawScene(Renderer& renderer) {
    FrameMapping mapping;
    if (_view) {
        // Three mapped points give the whole transform. At scale 2 in a frame 800 high with no
        // offset, they land on (0,800), (2,800) and (0,798), so the axes become (2,0) and (0,-2):
        // world y points up, pixel y down.
        const Vec2 o = _view->worldToPixel(Vec2(0, 0)), x = _view->worldToPixel(Vec2(1, 0)),
                   y = _view->worldToPixel(Vec2(0, 1));
        mapping = FrameMapping{AffineTransform{x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y},
                               _view->getFrameSize()};
    }
    renderer.beginFrame(Color4B(0, 0, 0, 255), mapping);
    if (_runningScene) _runningScene->visit(renderer, AffineTransform::IDENTITY, DrawState());
    renderer.endFrame();
}

}  // namespace eng
