#include "ui/GamePauseLayer.h"

#include <string>

#include "common/AssetPaths.h"
#include "eng/app/Director.h"
#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/scene/Label.h"
#include "eng/scene/Scene.h"
#include "ui/UIManagerAndMenu.h"

namespace {

// Digits made at the size they are drawn: 130 points high, to be read at a glance.
constexpr int kCountDownLineWidth = 24;
constexpr float kCountDownScale = 1.0f;
// The shade over the whole game while paused: black at half, dark enough to read as a pause, light
// enough to see where the fruit hang.
const eng::Color4B kPauseShade(0, 0, 0, 128);

// Whole seconds of a duration; a negative or unreadable one counts as none rather than
// wrapping round to billions.
uint32_t wholeSeconds(float seconds) {
    // Written as a negated comparison so that NaN, which fails every ordering test, lands here
    // together with the negatives.
    if (!(seconds >= 0.0f)) {
        eng::logWarning("fCountDownTime %g is not a duration; the countdown starts at 0", static_cast<double>(seconds));
        return 0;
    }
    // UINT32_MAX has no exact float value, so the bound is 2^32, which has one. Anything below it
    // converts with the fraction dropped, 2.9 to 2; from there up, infinity included, the result
    // is held at UINT32_MAX, because the cast would be undefined.
    constexpr float kLimit = 4294967296.0f;  // 2^32
    return seconds < kLimit ? static_cast<uint32_t>(seconds) : UINT32_MAX;
}

}  // namespace

GamePauseLayer* GamePauseLayer::create() {
    return eng::createAutoreleased<GamePauseLayer>();
}

GamePauseLayer::~GamePauseLayer() = default;

bool GamePauseLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    _uiLayout = nullptr;
    // Under the menu and the countdown, over everything the game layer draws before this layer.
    const eng::Director& director = eng::Director::getInstance();
    eng::LayerColor* shade = eng::LayerColor::create(kPauseShade, director.getVisibleSize().width,
                                                     director.getVisibleSize().height);
    shade->setPosition(director.getVisibleOrigin());
    shade->setName("pauseShade");
    addChild(shade, 0);
    CreatBeginStaticElement();
    UIManagerAndMenu* menus = UIManagerAndMenu::getInstance();
    menus->CreateUILayer(this);
    menus->CreatePauseMenu(this);
    return true;
}

void GamePauseLayer::CreatBeginStaticElement() {
    _countDownLable = eng::Label::createWithBMFont(asset::kCountDownFont, std::to_string(0), eng::TextHAlignment::LEFT,
                                                   kCountDownLineWidth, eng::Vec2::ZERO);
    if (!_countDownLable) {
        eng::logError("%s: cannot build the countdown label", asset::kCountDownFont);
        return;
    }
    const eng::Director& director = eng::Director::getInstance();
    const eng::Vec2 origin = director.getVisibleOrigin();
    const eng::Size visible = director.getVisibleSize();
    _countDownLable->setName("countdown");
    // Centred on the screen, well above the energy bars.
    _countDownLable->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    _countDownLable->setScale(kCountDownScale);
    addChild(_countDownLable, 1);
    _countDownLable->setVisible(false);
}

void GamePauseLayer::workIn() {
    UIManagerAndMenu* menus = UIManagerAndMenu::getInstance();
    menus->showPauseMuneLayOut(this);
    menus->showUiLayOutInGame(this, true);
}

void GamePauseLayer::ContinueGame() {
    _countDown = wholeSeconds(fCountDownTime);
    UIManagerAndMenu* menus = UIManagerAndMenu::getInstance();
    menus->hidePauseMuneLayOut(this);
    if (_gameLayer) {
        menus->HideUiLayOut(_gameLayer);
    }
    if (_countDownLable) {
        _countDownLable->setString(std::to_string(_countDown));
        _countDownLable->setVisible(true);
    }
    schedule(eng::selector(&GamePauseLayer::CountDown), 1.0f, eng::kRepeatForever, fShortDelay);
}

void GamePauseLayer::stopCountDown() {
    const auto tick = eng::selector(&GamePauseLayer::CountDown);
    if (!isScheduled(tick)) {
        return;
    }
    unschedule(tick);
    if (_countDownLable) {
        _countDownLable->setVisible(false);
    }
    workIn();
}

void GamePauseLayer::CountDown(float) {
    if (_countDown != 0) {
        if (_countDownLable) {
            _countDownLable->setString(std::to_string(_countDown));
        }
        --_countDown;
        return;
    }
    unschedule(eng::selector(&GamePauseLayer::CountDown));
    if (_countDownLable) {
        _countDownLable->setVisible(false);
    }
    if (_gameLayer) {
        _gameLayer->resumeGame();
    } else {
        eng::logWarning("the pause layer has no game layer to resume");
    }
}
