// GameControl: the pause layer and the menu buttons it shares.

#include "game/GameControl.h"
#include "ui/GamePauseLayer.h"

// The game layer's side of the pause layer: it is built once per game layer, hidden until a
// pause, and shares four of the main layout's buttons.

void GameControl::CreatePauseLayer() {
    _pauseLayer = GamePauseLayer::create();
    if (!_pauseLayer) {
        return;
    }
    _pauseLayer->retain();
    addChild(_pauseLayer, 4);
    _pauseLayer->setPauselayerButton(_returnButton);
    _pauseLayer->setVisible(false);
    _pauseLayer->setWinScale(_winScale);
    setUi();
}

void GameControl::setUi() {
    _pauseLayer->_rankingButton = _rankingButton;
    _pauseLayer->_loginButton = _loginButton;
    _pauseLayer->_voiceButton = _voiceButton;
    _pauseLayer->_musicButton = _musicButton;
}
