#pragma once

#include <string>

#include "eng/base/Ref.h"
#include "common/GameEnums.h"
#include "eng/ui/Widget.h"

namespace eng {
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class GameControl;
class GamePauseLayer;

constexpr int kMainMenuTagCount = 12;

// Builds the game layer's buttons and labels from the UI layouts, switches groups of them for
// the title, game, pause and game-over screens, and carries out what each button does. It also
// keeps the sign-in state the host reports and runs the sign-in guide.
class UIManagerAndMenu : public eng::Ref {
public:
    static UIManagerAndMenu* getInstance();
    ~UIManagerAndMenu() override;

    // Building, in the order the game layer calls them.
    void setCurGameLayer(GameControl* layer);
    void CreateUILayer(GameControl* layer);
    void CreateUILayer(GamePauseLayer* layer);
    void CreateBackground(GameControl* layer);
    void CreateMainMenu(GameControl* layer);
    void CreateUIMenu(GameControl* layer);
    void CreatePauseMenu(GamePauseLayer* layer);
    void createArcadeUI(GameControl* layer);
    void createZenUI(GameControl* layer);

    // Visibility switches; each touches only the widgets it names.
    void HideMainMenuLayOut(GameControl* layer);
    void ShowMainMenuLayOut(GameControl* layer);
    void showUiLayOutInLogo(GamePauseLayer* layer, bool flag);
    void showUiLayOutInGame(GamePauseLayer* layer, bool flag);
    void HideUiLayOut(GameControl* layer);
    void showPauseMuneLayOut(GamePauseLayer* layer);
    void hidePauseMuneLayOut(GamePauseLayer* layer);

    // Bright or dim look only; a dim button still reacts. A null button is ignored.
    static void setButtonBright(eng::ui::Button* button, bool bright);

    // The host's sign-in reports.
    bool isSignIn() const { return _isSignIn; }
    void markSignIn();
    void markSignOut();

    // Touch handlers of the main layout's buttons and of the pause layout's continue button.
    void buttonEventForGameControl(eng::Ref* sender, eng::ui::TouchEventType eventType);
    void buttonEventForPauseLayer(eng::Ref* sender, eng::ui::TouchEventType eventType);
    // The action of a main-layout button, then its click sound.
    void dispatchProcForGameLayer(GameControl* layer, MainMenuTag tag);

    // The actions.
    void playGameEvent(GameControl* layer);
    void playArcadeGameEvent(GameControl* layer);
    void playZenGameEvent(GameControl* layer);
    void pauseGameEvent(GameControl* layer);
    void replayGameEvent(GameControl* layer);
    void returnGameEvent(GameControl* layer);
    void rankingEvent(GameControl* layer);
    void loginEvent(GameControl* layer);
    void loginAfterCourseEvent(GameControl* layer);
    void voiceEvent(GameControl* layer);
    void musicEvent(GameControl* layer);

    // Shown after the first classic game while the player is not signed in.
    void guideForSignIn(GameControl* layer);

    // Click sound per MainMenuTag.
    static const std::string _menuSoundPathArr[kMainMenuTagCount];
    static bool _isSignIn;
    static bool _isInSignInGuid;

private:
    UIManagerAndMenu() = default;
    // The layer whose sign-in button shows the state, while it is still the game's layer.
    GameControl* signInLayer() const;
    void attachMainButton(GameControl* layer, MainMenuTag tag, eng::ui::Button*& member);

    static UIManagerAndMenu* _instance;
    GameControl* _curGameLayer = nullptr;
};
