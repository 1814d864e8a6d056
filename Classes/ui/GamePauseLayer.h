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

// The overlay of a paused game: the continue button and, once it is pressed, the countdown
// back into the game. It also borrows four main-layout buttons so the menus can switch them.
class GamePauseLayer : public eng::Layer {
public:
    static GamePauseLayer* create();
    ~GamePauseLayer() override;
    bool init() override;

    void CreatBeginStaticElement();
    void setPauselayerButton(eng::ui::Button* button) { _pauselayerButton = button; }
    void setWinScale(const eng::Vec2& scale) { _winScale = scale; }
    const eng::Vec2& getWinScale() const { return _winScale; }

    // Shows the pause menu; the game layer calls it right after showing this layer.
    void workIn();
    // Starts the countdown back into the game.
    void ContinueGame();
    void CountDown(float dt);

    // Not owned: the label and the layout are children of this layer, the buttons belong to the
    // game layer's main layout.
    eng::Label* _countDownLable = nullptr;
    eng::ui::Button* _rankingButton = nullptr;
    eng::ui::Button* _loginButton = nullptr;
    eng::ui::Button* _voiceButton = nullptr;
    eng::ui::Button* _musicButton = nullptr;
    eng::ui::Button* _pauselayerButton = nullptr;
    eng::ui::Button* _continueButton = nullptr;
    uint32_t _countDown = 0;
    eng::ui::Layout* _uiLayout = nullptr;
    eng::Vec2 _winScale;

protected:
    GamePauseLayer() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
};
