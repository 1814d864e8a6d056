// UIManagerAndMenu: what each menu button does when pressed.

#include "eng/app/Director.h"
#include "app/JavaInterface.h"
#include "eng/base/Log.h"
#include "common/GameStrings.h"
#include "course/GameCourse.h"
#include "data/GameArchive.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/ui/Button.h"
#include "ui/GamePauseLayer.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"
#include "ui/UIManagerAndMenu.h"

namespace {

// A pressed button grows a little while the finger is on it.
constexpr float kPressedScale = 1.1f;

// Buttons sit on a layout root, which sits on the layer that owns them.
template <class LayerType>
LayerType* ownerOf(eng::ui::Widget* button) {
    // The cast tests the grandparent's real type, so a button with no parent, a root with no
    // parent, or a layer of another class all give null. Callers must handle that null.
    eng::Node* root = button->getParent();
    return root ? dynamic_cast<LayerType*>(root->getParent()) : nullptr;
}

// Shows the press on the button; true when the finger was lifted on it, which runs its action.
bool releasedOn(eng::ui::Widget* button, eng::ui::TouchEventType eventType) {
    // Both ways a touch can finish put the scale back to 1, but only ENDED reports true, so a
    // cancelled press runs nothing. MOVED leaves the scale as BEGAN set it.
    switch (eventType) {
        case eng::ui::TouchEventType::BEGAN:
            button->setScale(kPressedScale);
            return false;
        case eng::ui::TouchEventType::ENDED:
            button->setScale(1.0f);
            return true;
        case eng::ui::TouchEventType::CANCELED:
            button->setScale(1.0f);
            return false;
        case eng::ui::TouchEventType::MOVED:
            break;
    }
    return false;
}

}  // namespace

void UIManagerAndMenu::buttonEventForGameControl(eng::Ref* sender, eng::ui::TouchEventType eventType) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    // releasedOn is called for its effect on the scale as well as for its answer, so it has to see
    // every event of the touch and not just the final one.
    if (!button || !releasedOn(button, eventType)) {
        return;
    }
    if (GameControl* layer = ownerOf<GameControl>(button)) {
        // Button tags are the MainMenuTag value plus uiTagMinimum, so the subtraction gives the
        // enumerator back. A tag that matches no enumerator falls to the default case of
        // dispatchProcForGameLayer and does nothing.
        dispatchProcForGameLayer(layer, static_cast<MainMenuTag>(button->getTag() - uiTagMinimum));
    } else {
        eng::logWarning("menu button %d is not on a game layer", button->getTag());
    }
}

void UIManagerAndMenu::buttonEventForPauseLayer(eng::Ref* sender, eng::ui::TouchEventType eventType) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    // The tag is tested last on purpose: any other button on this layer still grows and shrinks
    // under the finger, and only the continue button gets past this line.
    if (!button || !releasedOn(button, eventType) || button->getTag() - uiTagMinimum != MAIN_MENU_TAG_CONTINUE) {
        return;
    }
    // The sound comes before the owner lookup, so it is requested even when no pause layer is
    // found and only the warning follows.
    GameSound::getInstance()->playEffect(_menuSoundPathArr[MAIN_MENU_TAG_CONTINUE].c_str());
    if (GamePauseLayer* pauseLayer = ownerOf<GamePauseLayer>(button)) {
        pauseLayer->ContinueGame();
    } else {
        eng::logWarning("continue button %d is not on a pause layer", button->getTag());
    }
}

void UIManagerAndMenu::dispatchProcForGameLayer(GameControl* layer, MainMenuTag tag) {
    // Only the three buttons that start a game are held back outside the logo. All other tags pass
    // the check below whatever the state.
    const bool modeButton = tag == MAIN_MENU_TAG_PLAY || tag == MAIN_MENU_TAG_PLAY_ARCADE || tag == MAIN_MENU_TAG_PLAY_ZEN;
    // Fingers lifting off two mode buttons in one frame: the first starts the game, the other is late.
    if (modeButton && !GameControl::isInLogo()) {
        return;
    }
    switch (tag) {
        case MAIN_MENU_TAG_PLAY: playGameEvent(layer); break;
        case MAIN_MENU_TAG_RETURN: returnGameEvent(layer); break;
        case MAIN_MENU_TAG_PAUSE: pauseGameEvent(layer); break;
        case MAIN_MENU_TAG_REPLAY: replayGameEvent(layer); break;
        // Continue does nothing here except reach the sound below. Resuming a game goes through
        // buttonEventForPauseLayer.
        case MAIN_MENU_TAG_CONTINUE: break;
        case MAIN_MENU_TAG_RANKING: rankingEvent(layer); break;
        case MAIN_MENU_TAG_LOGIN: loginEvent(layer); break;
        case MAIN_MENU_TAG_VOICE: voiceEvent(layer); break;
        case MAIN_MENU_TAG_MUSIC: musicEvent(layer); break;
        case MAIN_MENU_TAG_LOGIN_AFTER_COURSE: loginAfterCourseEvent(layer); break;
        case MAIN_MENU_TAG_PLAY_ARCADE: playArcadeGameEvent(layer); break;
        case MAIN_MENU_TAG_PLAY_ZEN: playZenGameEvent(layer); break;
        // Returning here keeps a tag without a case from being used as an index into
        // _menuSoundPathArr.
        default: return;
    }
    // Reached after the handler, even when the handler declined, as pauseGameEvent does for a game
    // that cannot be paused. The layer is not used past this point, so a handler may replace its
    // scene.
    GameSound::getInstance()->playEffect(_menuSoundPathArr[tag].c_str());
}

void UIManagerAndMenu::playGameEvent(GameControl* layer) {
    // The mode is set before either path starts, because startGame is not told which mode to play.
    // Classic is the only mode that checks for a first run and may go through the course.
    GameControl::_curMode = GAME_MODE_CLASSIC;
    if (GameControl::isFirstRun()) {
        GameCourse::getInstance(layer)->startGameWithCourse(layer);
    } else {
        layer->startGame();
    }
}

void UIManagerAndMenu::playArcadeGameEvent(GameControl* layer) {
    // Set before startGame, as in playGameEvent, but with no first-run check: arcade starts
    // directly even for a new player.
    GameControl::_curMode = GAME_MODE_ARCADE;
    layer->startGame();
}

void UIManagerAndMenu::playZenGameEvent(GameControl* layer) {
    GameControl::_curMode = GAME_MODE_ZEN;
    layer->startGame();
}

void UIManagerAndMenu::pauseGameEvent(GameControl* layer) {
    // Only a game in play can be paused: pausing in the delay after a game has ended would
    // freeze the end of the game and resume it as a running one.
    if (layer->isPausable()) {
        layer->pauseGame();
    }
}

void UIManagerAndMenu::replayGameEvent(GameControl*) {
    // While this flag is set, replay and return are both ignored, so the scene under the sign-in
    // guide stays in place.
    if (_isInSignInGuid) {
        return;
    }
    // A replay builds a whole new scene and does not reset the old layer, which is why the layer
    // argument has no name.
    eng::Director::getInstance().replaceScene(GameControl::createScene());
}

void UIManagerAndMenu::returnGameEvent(GameControl* layer) {
    if (_isInSignInGuid) {
        return;
    }
    layer->returnToLogo();
}

void UIManagerAndMenu::rankingEvent(GameControl*) {
    // In the logo state no mode has been chosen, so no leaderboard is named; otherwise the current
    // mode picks the identifier. The string is held in a local so that the pointer from c_str()
    // stays valid during the call.
    const std::string board = GameControl::isInLogo() ? std::string()
                                                      : ScoreBoard::getInstance()->getScoceJavaName(GameControl::_curMode);
    JavaInterface::getInstance()->callGameEventMethod(GAME_EVENT_SHOW_RANKING, board.c_str(), 0);
}

void UIManagerAndMenu::loginEvent(GameControl* layer) {
    // The layer is stored before the request goes out, so it is already in place for code that
    // reads _curGameLayer while the request is handled.
    _curGameLayer = layer;
    // One button serves both directions: the current sign-in state decides which event is sent.
    JavaInterface::getInstance()->callGameEventMethod(_isSignIn ? GAME_EVENT_SIGN_OUT : GAME_EVENT_SIGN_IN, "", 0);
}

void UIManagerAndMenu::loginAfterCourseEvent(GameControl* layer) {
    // The guide is cleared as soon as the request has been sent, without waiting to learn whether
    // the sign-in worked.
    loginEvent(layer);
    layer->clearSignGuid();
}

void UIManagerAndMenu::voiceEvent(GameControl* layer) {
    // The state returned by the switch drives both the button's look and the archived setting, so
    // the two agree. dispatchProcForGameLayer asks for the click sound only after this change.
    const bool on = GameSound::getInstance()->switchSoundEnable();
    setButtonBright(layer->_voiceButton, on);
    GameArchive::getInstance()->setValueByKey(kKeySoundEnable, eng::Value(on));
}

void UIManagerAndMenu::musicEvent(GameControl* layer) {
    const bool on = GameSound::getInstance()->switchBMGEnable();
    setButtonBright(layer->_musicButton, on);
    GameArchive::getInstance()->setValueByKey(kKeyMusicEnable, eng::Value(on));
}
