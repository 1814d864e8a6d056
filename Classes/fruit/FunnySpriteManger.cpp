// FunnySpriteManger: the instance, its preloaded pictures and the fruit scheduler.

#include "fruit/FunnySpriteManger.h"

#include "common/AssetPaths.h"
#include "eng/action/ActionManager.h"
#include "eng/app/Director.h"
#include "eng/assets/SpriteFrameCache.h"
#include "eng/assets/TextureCache.h"
#include "eng/scene/ParticleSystem.h"
#include "game/GameControl.h"
#include "eng/schedule/Scheduler.h"

// Keeps one shared fruit manager, loads the pictures, frames and particles that throws need, and
// gives a game layer its own clock for flights. The first getInstance builds the manager, and its
// init does the loading; the destructor takes the frames out again. The clock is a chain: the
// director's scheduler ticks the layer's fruit scheduler, which ticks the layer's action manager.
// GameControl sets the chain up in its init and takes it down in its destructor.
bool FunnySpriteManger::_isPreLoad = false;
FunnySpriteManger* FunnySpriteManger::_instance = nullptr;

FunnySpriteManger* FunnySpriteManger::getInstance() {
    if (!_instance) {
        _instance = create();
    }
    return _instance;
}

void FunnySpriteManger::releaseInstance() {
    if (_instance) {
        // The pointer is cleared before the release, so a getInstance call made during teardown
        // cannot hand out the dying manager.
        FunnySpriteManger* manager = _instance;
        _instance = nullptr;
        manager->release();
    }
}

FunnySpriteManger* FunnySpriteManger::create() {
    auto* manager = new FunnySpriteManger();
    manager->init();
    return manager;
}

bool FunnySpriteManger::init() {
    buildSoundResource();
    preloadTxtureCache();
    preLoadFruitFrame();
    return true;
}

FunnySpriteManger::~FunnySpriteManger() {
    unloadFruitFrameCache();
    if (_instance == this) {
        _instance = nullptr;
    }
}

void FunnySpriteManger::preloadTxtureCache() {
    eng::TextureCache& textures = eng::TextureCache::getInstance();
    for (const char* file : _FruitColorFileArr) {
        if (*file) {
            textures.addImage(file);
        }
    }
    for (const char* file : _FruitStarFileArr) {
        textures.addImage(file);
    }
    // Splashes and stars start during play, where nothing may wait for the disk.
    eng::ParticleSystem::preload(_juiceParticleFile);
    eng::ParticleSystem::preload(_starParticleFile);
}

void FunnySpriteManger::preLoadFruitFrame() {
    // The flag is shared by all instances but _frameCache belongs to one, so an instance that
    // returns here keeps a null cache and its own unload does nothing.
    if (_isPreLoad) {
        return;
    }
    _frameCache = &eng::SpriteFrameCache::getInstance();
    for (const char* file : asset::kFruitFrameFiles) {
        _frameCache->addSpriteFramesWithFile(file);
    }
    _isPreLoad = true;
}

void FunnySpriteManger::unloadFruitFrameCache() {
    if (!_isPreLoad || !_frameCache) {
        return;
    }
    for (const char* file : asset::kFruitFrameFiles) {
        _frameCache->removeSpriteFramesFromFile(file);
    }
    _isPreLoad = false;
}

void FunnySpriteManger::initFruitScheduler(GameControl* control) {
    // The fruit pictures and sounds are ready before the first throw.
    getInstance();
    eng::Scheduler* scheduler = eng::Scheduler::create();
    scheduler->retain();
    control->_fruitScheduler = scheduler;
    // The callback holds a bare pointer, so this target must be unscheduled before the layer gives
    // up its reference. Pausing this one target also stops the action manager behind it.
    eng::Director::getInstance().getScheduler()->scheduleUpdate(
        scheduler, UPDATE_ORDER_FRUIT_FLIGHT, false, [scheduler](float dt) { scheduler->update(dt); });

    eng::ActionManager* actions = eng::ActionManager::create();
    actions->retain();
    control->_fruitActionManager = actions;
    scheduler->scheduleUpdate(actions, 0, false, [actions](float dt) { actions->update(dt); });
}

void FunnySpriteManger::releaseFruitScheduler(GameControl* control) {
    if (control->_fruitActionManager) {
        // Teardown goes from the inner link outwards: the action manager is unscheduled while the
        // fruit scheduler it is registered with still exists. The null checks and resets make a
        // second call harmless, as well as one on a layer that never got its scheduler.
        control->_fruitActionManager->removeAllActions();
        if (control->_fruitScheduler) {
            control->_fruitScheduler->unscheduleUpdate(control->_fruitActionManager);
        }
        control->_fruitActionManager->release();
        control->_fruitActionManager = nullptr;
    }
    if (control->_fruitScheduler) {
        eng::Director::getInstance().getScheduler()->unscheduleUpdate(control->_fruitScheduler);
        control->_fruitScheduler->release();
        control->_fruitScheduler = nullptr;
    }
}
