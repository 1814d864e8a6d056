/*
 * Undoes what a finished game leaves in statics and singletons, so that several games can run in
 * one process without affecting each other. resetProcessState builds on resetGameState and also
 * drops the cached assets. A new static that outlives a game layer needs a line here, or its value
 * carries over into the next game.
 */
#include "app/ProcessReset.h"

#include "app/JavaInterface.h"
#include "app/RandomSeed.h"
#include "course/GameCourse.h"
#include "eng/app/Director.h"
#include "eng/assets/AssetCaches.h"
#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySpriteManger.h"
#include "fruit/SuperEventTally.h"
#include "game/GameControl.h"
#include "ui/GameSound.h"
#include "ui/SpeciallyEffect.h"
#include "ui/UIManagerAndMenu.h"

void resetGameState() {
    eng::Director::reset();
    GameControl::_gameState = GAME_STATE_OUT;
    GameControl::_curMode = GAME_MODE_CLASSIC;
    GameControl::_endReason = GAME_END_NONE;
    GameControl::_isFirstRun = true;
    GameControl::_isRestart = true;
    GameControl::_max_score = 0;
    GameControl::_max_arcade_score = 0;
    GameControl::_max_zen_score = 0;
    GameCourse::releaseInstance();
    GameCourse::isCourseOver = false;
    // Both keep the frames they preloaded, which clearAssetCaches() would leave them holding alone.
    FunnySpriteManger::releaseInstance();
    FunnySpriteManger::_fruit_no = 0;
    SpeciallyEffect::releaseInstance();
    UIManagerAndMenu::_isSignIn = false;
    UIManagerAndMenu::_isInSignInGuid = false;
    GameSound::getInstance()->setSoundEnable(true);
    GameSound::getInstance()->setBMGEnable(true);
    GameSound::getInstance()->forgetFrameEffects();
    FruitTally::current().reset();
    SuperEventTally::current().reset();
    // Only the records go; the installed channel stays in place.
    JavaInterface::getInstance()->clearRecords();
    clearFixedRandomSeed();
    // Last, so that anything logged by the steps above is cleared too.
    eng::LogBook::getInstance().clear();
}

void resetProcessState() {
    // Must come before the caches are cleared, because it releases the two singletons that hold
    // preloaded frames.
    resetGameState();
    eng::clearAssetCaches();
    // The next launch picks the density again through useResourceDensity.
    eng::FileUtils::getInstance().setDensity(1);
}
