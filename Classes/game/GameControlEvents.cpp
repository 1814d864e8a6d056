// GameControl: the disco light, the zen energy warning and the zen timer.

#include "common/AssetPaths.h"
#include "eng/action/Actions.h"
#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "game/ZenModeInterface.h"
#include "eng/scene/Sprite.h"
#include "ui/GameSound.h"
#include "ui/SpeciallyEffect.h"

void GameControl::shineCallback(eng::Node*) {
    // Ball and light are both children of the layer, so the position copied below is in the same
    // coordinates, but the light will not follow a ball that moves later.
    eng::Node* ball = getChildByTag(SpeciallyEffect::kTagDiscoBall);
    eng::Sprite* light = eng::Sprite::createWithSpriteFrameName(asset::kDiscoLightFrame);
    if (!ball || !light) {
        eng::logWarning("disco light skipped: %s", ball ? "frame disco_light.png is not loaded" : "no disco ball");
        return;
    }
    light->setName("discoLight");
    light->setPosition(ball->getPosition());
    addChild(light, 0, SpeciallyEffect::kTagDiscoLight);
    // One full turn every 5 seconds, 72 degrees a second; ending on the starting angle lets the
    // repeat run without a jump.
    light->runAction(eng::RepeatForever::create(eng::RotateBy::create(5.0f, 360.0f)));
}

// True means the attack is refused; energy exactly at the threshold is still enough.
bool GameControl::zenNoEnergyProc(WarriorIndex warrior) {
    if (_excetingValue[warrior] >= fLowExcetingValue) {
        return false;
    }
    // Once per refused attack: the moves of the finger that was refused repeat nothing.
    if (!_energyRefused[warrior]) {
        // Nothing here clears the flag, so effect and sound stay silent until it is reset.
        _energyRefused[warrior] = true;
        SpeciallyEffect::getInstance()->energyEffect(this, warrior);
        GameSound::getInstance()->playWarriorEffect(warrior, asset::kNoEnergySound);
    }
    return true;
}

void GameControl::zenTimerProc(float dt) {
    // The cast also yields null when no mode object exists, so the call below cannot go through a
    // null pointer.
    if (!dynamic_cast<ZenModeInterface*>(_gameMode)) {
        eng::logWarning("exec modeTimerProc fail, only class ArcadeModeInterface could call this function!");
        return;
    }
    _gameMode->modeTimerProc(dt);
}
