#pragma once

#include <cstdint>

#include "eng/math/Math.h"
#include "eng/scene/Scene.h"

namespace eng {
class Label;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

class GameControl;

// The overlay of a paused game: the continue button and, once it is pressed, the countdown
// back into the game. Its screens also show main-layout buttons, which stay its game layer's.
class GamePauseLayer : public eng::Layer {
public:
    static GamePauseLayer* create();
    ~GamePauseLayer() override;
    bool init() override;

    void CreatBeginStaticElement();
    // The game layer it pauses and resumes, and whose ranking, sign-in, sound, music and return
    // buttons the menus show on its screens.
    void setGameLayer(GameControl* layer) { _gameLayer = layer; }
    GameControl* getGameLayer() const { return _gameLayer; }
    void setWinScale(const eng::Vec2& scale) { _winScale = scale; }
    const eng::Vec2& getWinScale() const { return _winScale; }

    // Shows the pause menu; the game layer calls it right after showing this layer.
    void workIn();
    // Starts the countdown back into the game.
    void ContinueGame();
    void CountDown(float dt);
    // A countdown under way goes back to the pause menu; nothing else changes.
    void stopCountDown();

    // Not owned: the label and the layout are children of this layer, the game layer is its parent.
    eng::Label* _countDownLable = nullptr;
    eng::ui::Button* _continueButton = nullptr;
    GameControl* _gameLayer = nullptr;
    uint32_t _countDown = 0;
    eng::ui::Layout* _uiLayout = nullptr;
    eng::Vec2 _winScale;

protected:
    GamePauseLayer() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
