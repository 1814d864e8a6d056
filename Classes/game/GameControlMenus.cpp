// GameControl: the pause layer and the menu buttons it shares.

#include "game/GameControl.h"
#include "ui/GamePauseLayer.h"

// The game layer's side of the pause layer: it is built once per game layer, hidden until a
// pause, and shows the main layout's buttons that the game layer holds.

void GameControl::CreatePauseLayer() {
    _pauseLayer = GamePauseLayer::create();
    if (!_pauseLayer) {
        return;
    }
    _pauseLayer->retain();
    addChild(_pauseLayer, 4);
    _pauseLayer->setVisible(false);
    _pauseLayer->setWinScale(_winScale);
    setUi();
}

void GameControl::setUi() {
    _pauseLayer->setGameLayer(this);
}
