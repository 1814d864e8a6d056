// UIManagerAndMenu: building the layouts and showing or hiding the menu buttons.

#include "ui/UIManagerAndMenu.h"

#include <algorithm>

#include "app/HostSignIn.h"
#include "app/ScreenAdaptation.h"
#include "common/AssetPaths.h"
#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/scene/Sprite.h"
#include "eng/ui/Button.h"
#include "eng/ui/GUIReader.h"
#include "ui/GamePauseLayer.h"
#include "ui/GameSound.h"
#include "eng/ui/Layout.h"
#include "ui/MenuButtons.h"
#include "ui/TextFit.h"
#include "eng/ui/TextBMFont.h"

UIManagerAndMenu* UIManagerAndMenu::_instance = nullptr;
// Follows the state reported to the sign-in handler. While it is true, guideForSignIn returns at
// once.
bool UIManagerAndMenu::_isSignIn = false;
bool UIManagerAndMenu::_isInSignInGuid = false;

namespace {

// The ground line of the background picture, in its points above the bottom edge.
constexpr float kBackgroundGroundLine = 75.0f;
// The ready countdown pops up from a third of its size.
constexpr float kReadyStartScale = 1.0f / 3.0f;
// The most of the visible width the logo may take.
constexpr float kLogoWidthShare = 0.92f;

// Accepts null because a widget that is not found in the layout leaves its member null; the menu
// then works without it.
void show(eng::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

void moveToAdaptedPosition(eng::Node* node) {
    if (node) {
        node->setPosition(ScreenAdaptation::adaptNodePostion(node));
    }
}

// The root of a layout file as a container that lets unclaimed touches through to the game.
eng::ui::Layout* loadLayout(const char* file) {
    eng::ui::Widget* root = eng::ui::GUIReader::getInstance().widgetFromJsonFile(file);
    auto* layout = dynamic_cast<eng::ui::Layout*>(root);
    // The cast of a null root is null as well, so this one test covers both failures, and root
    // tells them apart in the log.
    if (!layout) {
        eng::logError("%s: %s", file, root ? "the root widget is not a layout" : "cannot build the UI layout");
        return nullptr;
    }
    layout->setSwallowTouches(false);
    return layout;
}

// Where each layer keeps the button of a MainMenuTag (null: it keeps none).
using GameButton = eng::ui::Button* GameControl::*;
// Indexed by MainMenuTag, so one loop can attach or switch buttons without a case for each tag.
// The order must follow the enum, and an entry must be tested or known to be non-null before it is
// used with ->*.
const GameButton kGameButtons[kMainMenuTagCount] = {
    &GameControl::_playButton,    &GameControl::_returnButton, &GameControl::_pauseButton,
    &GameControl::_replayButton,  nullptr,                     &GameControl::_rankingButton,
    &GameControl::_loginButton,   &GameControl::_voiceButton,  &GameControl::_musicButton,
    nullptr,                      &GameControl::_arcadeButton, &GameControl::_zenButton,
};
// The pause layer keeps only its continue button; the rest of its screens are its game layer's.
using PauseButton = eng::ui::Button* GamePauseLayer::*;
// Fills the place that kGameButtons leaves null for the continue button. switchPauseButtons walks
// both tables with the same row.
const PauseButton kPauseButtons[kMainMenuTagCount] = {
    nullptr, nullptr, nullptr, nullptr, &GamePauseLayer::_continueButton, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr,                          nullptr,
};

// What a screen switch does to a button.
enum Switch : char { KEEP, SHOW, HIDE };

// Each value is a row number in kScreenButtons, so a new screen needs its row at the same
// position, and kMenuScreenCount must stay last.
enum MenuScreen {
    SCREEN_GAME_STARTS,    // HideMainMenuLayOut
    SCREEN_GAME_ENDED,     // ShowMainMenuLayOut
    SCREEN_TITLE_ROW,      // showUiLayOutInLogo
    SCREEN_GAME_ROW,       // showUiLayOutInGame
    SCREEN_NO_ROW,         // HideUiLayOut
    SCREEN_PAUSE_MENU,     // showPauseMuneLayOut
    SCREEN_NO_PAUSE_MENU,  // hidePauseMuneLayOut
    kMenuScreenCount
};

// The screens by the buttons they show and hide, in MainMenuTag order.
const Switch kScreenButtons[kMenuScreenCount][kMainMenuTagCount] = {
    // play return pause replay cont. rank  login voice music guide arcade zen
    {HIDE, HIDE, SHOW, HIDE, KEEP, KEEP, KEEP, KEEP, KEEP, KEEP, HIDE, HIDE},
    {HIDE, SHOW, HIDE, SHOW, KEEP, KEEP, KEEP, KEEP, KEEP, KEEP, HIDE, HIDE},
    {KEEP, KEEP, KEEP, KEEP, KEEP, HIDE, SHOW, SHOW, SHOW, KEEP, KEEP, KEEP},
    {KEEP, KEEP, KEEP, KEEP, KEEP, SHOW, HIDE, SHOW, SHOW, KEEP, KEEP, KEEP},
    {KEEP, KEEP, KEEP, KEEP, KEEP, HIDE, HIDE, HIDE, HIDE, KEEP, KEEP, KEEP},
    {KEEP, SHOW, KEEP, KEEP, SHOW, KEEP, KEEP, KEEP, KEEP, KEEP, KEEP, KEEP},
    {KEEP, HIDE, KEEP, KEEP, HIDE, KEEP, KEEP, KEEP, KEEP, KEEP, KEEP, KEEP},
};

// Applies one row of kScreenButtons to a layer. A null table entry means this kind of layer has no
// such button and is skipped here; a null button in the layer is skipped by show. KEEP leaves the
// visibility alone, so the rows can be combined.
template <class Layer, class Member>
void switchButtons(Layer* layer, const Member (&members)[kMainMenuTagCount], MenuScreen screen) {
    for (int tag = 0; tag < kMainMenuTagCount; ++tag) {
        const Switch look = kScreenButtons[screen][tag];
        if (look != KEEP && members[tag]) {
            show(layer->*members[tag], look == SHOW);
        }
    }
}

// A screen of the pause layer: its continue button and the main-layout buttons of its game layer.
void switchPauseButtons(GamePauseLayer* layer, MenuScreen screen) {
    switchButtons(layer, kPauseButtons, screen);
    // A pause layer without a game layer switches only its own button.
    if (GameControl* game = layer->getGameLayer()) {
        switchButtons(game, kGameButtons, screen);
    }
}

// Warns only when the tag belongs to a widget of another type; in both failing cases the result is
// null.
eng::ui::TextBMFont* findText(eng::ui::Layout* root, int tag) {
    eng::ui::Widget* widget = findLayoutWidget(root, tag);
    auto* text = dynamic_cast<eng::ui::TextBMFont*>(widget);
    if (widget && !text) {
        eng::logWarning("UI widget %d is not a text", tag);
    }
    return text;
}

}  // namespace

// Indexed by MainMenuTag: pause, voice and music have sounds of their own, the other nine share
// the button sound.
const std::string UIManagerAndMenu::_menuSoundPathArr[kMainMenuTagCount] = {
    asset::kButtonSound, asset::kButtonSound, asset::kPauseSound,  asset::kButtonSound,
    asset::kButtonSound, asset::kButtonSound, asset::kButtonSound, asset::kVoiceSound,
    asset::kMusicSound,  asset::kButtonSound, asset::kButtonSound, asset::kButtonSound,
};

UIManagerAndMenu* UIManagerAndMenu::getInstance() {
    if (!_instance) {
        // Kept for the whole process: the creator's reference is never given back.
        _instance = new UIManagerAndMenu();
        // Registered after _instance is set, since the handler goes through that pointer, and
        // inside the branch, so that it happens only once.
        setSignStateHandler([](bool signedIn) {
            if (signedIn) {
                _instance->markSignIn();
            } else {
                _instance->markSignOut();
            }
        });
    }
    return _instance;
}

UIManagerAndMenu::~UIManagerAndMenu() = default;

void UIManagerAndMenu::setCurGameLayer(GameControl* layer) {
    _curGameLayer = layer;
}

// Compares the two addresses without touching the stored layer, so a pointer to a layer that is
// gone is turned down rather than followed.
GameControl* UIManagerAndMenu::signInLayer() const {
    // A layer the game has moved on from may already be gone.
    return _curGameLayer && _curGameLayer == GameControl::getCurLayer() ? _curGameLayer : nullptr;
}

// Must run before the menus and the mode labels are created, because they look up their widgets in
// _uiLayout. The 4 puts the menu over the skeletal effects at 3.
void UIManagerAndMenu::CreateUILayer(GameControl* layer) {
    layer->_uiLayout = loadLayout(asset::kMainLayout);
    if (layer->_uiLayout) {
        layer->addChild(layer->_uiLayout, 4);
    }
}

void UIManagerAndMenu::CreateUILayer(GamePauseLayer* layer) {
    layer->_uiLayout = loadLayout(asset::kPauseLayout);
    if (layer->_uiLayout) {
        layer->addChild(layer->_uiLayout, 1);
    }
}

void UIManagerAndMenu::CreateBackground(GameControl* layer) {
    layer->_background = eng::Sprite::create(asset::kBackgroundPicture);
    if (!layer->_background) {
        eng::logError("%s: cannot load the background picture", asset::kBackgroundPicture);
        return;
    }
    // The picture's ground stays under the cats, whatever is cropped off the sky.
    layer->coverScreenWith(layer->_background, kBackgroundGroundLine,
                           layer->_visibleOrigin.y + ScreenAdaptation::getYWithWinScale(
                                                         static_cast<float>(uHightBgBottom), layer));
    layer->addChild(layer->_background, 0);
}

// member refers to the layer's own field, so the result of the lookup is stored there even when it
// is null. The layout numbers its buttons from uiTagMinimum, which is why the tag is added to it.
void UIManagerAndMenu::attachMainButton(GameControl* layer, MainMenuTag tag, eng::ui::Button*& member) {
    member = findLayoutButton(layer->_uiLayout, uiTagMinimum + tag);
    if (!member) {
        return;
    }
    member->setTouchEnabled(true);
    member->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::TouchEventType type) { buttonEventForGameControl(sender, type); });
    moveToAdaptedPosition(member);
}

void UIManagerAndMenu::CreateMainMenu(GameControl* layer) {
    layer->_logo = findLayoutWidget(layer->_uiLayout, tagLogo);
    moveToAdaptedPosition(layer->_logo);
    if (eng::ui::Widget* logo = layer->_logo) {
        // With 480 points visible and a logo 600 wide, this gives 480 * 0.92 / 600 = 0.736. The
        // smallest of the three limits wins, so the logo is never enlarged.
        const float fit = layer->_visibleSize.width * kLogoWidthShare / logo->getContentSize().width;
        logo->setScale(std::min({ScreenAdaptation::getUniformScale(), fit, 1.0f}));
    }
    for (MainMenuTag tag : {MAIN_MENU_TAG_PLAY, MAIN_MENU_TAG_RETURN, MAIN_MENU_TAG_PAUSE, MAIN_MENU_TAG_REPLAY,
                            MAIN_MENU_TAG_PLAY_ARCADE, MAIN_MENU_TAG_PLAY_ZEN}) {
        // Each tag in this list needs a non-null entry in kGameButtons, since it is used here
        // without a test.
        attachMainButton(layer, tag, layer->*kGameButtons[tag]);
    }
    // In from the top corner, where a notch or a rounded corner would cut it.
    textfit::keepInSafeArea(layer->_pauseButton, layer->_visibleOrigin, layer->_visibleSize);
}

void UIManagerAndMenu::CreateUIMenu(GameControl* layer) {
    for (MainMenuTag tag : {MAIN_MENU_TAG_RANKING, MAIN_MENU_TAG_LOGIN, MAIN_MENU_TAG_VOICE, MAIN_MENU_TAG_MUSIC}) {
        attachMainButton(layer, tag, layer->*kGameButtons[tag]);
    }
    // The two buttons take their look from GameSound's present state, so they match it from the
    // moment the menu appears.
    setButtonBright(layer->_voiceButton, GameSound::getInstance()->getSoundEnable());
    setButtonBright(layer->_musicButton, GameSound::getInstance()->getBMGEnable());
}

// Follows the steps of attachMainButton, but the button belongs to the pause layer and its touches
// go to buttonEventForPauseLayer.
void UIManagerAndMenu::CreatePauseMenu(GamePauseLayer* layer) {
    layer->_continueButton = findLayoutButton(layer->_uiLayout, uiTagMinimum + MAIN_MENU_TAG_CONTINUE);
    if (!layer->_continueButton) {
        return;
    }
    layer->_continueButton->setTouchEnabled(true);
    layer->_continueButton->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::TouchEventType type) { buttonEventForPauseLayer(sender, type); });
    moveToAdaptedPosition(layer->_continueButton);
}

void UIManagerAndMenu::createZenUI(GameControl* layer) {
    layer->_modeTimeLable = findText(layer->_uiLayout, tagTimeCutDown);
    moveToAdaptedPosition(layer->_modeTimeLable);
    // Comes after the adaptation because it corrects the position set there. A label that was not
    // found passes through these calls as null without effect.
    textfit::keepInSafeArea(layer->_modeTimeLable, layer->_visibleOrigin, layer->_visibleSize);
    show(layer->_modeTimeLable, true);
}

// Arcade mode uses the same clock as zen mode and adds the ready label, which is prepared here but
// left hidden.
void UIManagerAndMenu::createArcadeUI(GameControl* layer) {
    createZenUI(layer);
    layer->_modeReadyLable = findText(layer->_uiLayout, tagLableTimeModeReady);
    if (eng::ui::TextBMFont* ready = layer->_modeReadyLable) {
        moveToAdaptedPosition(ready);
        ready->setScale(kReadyStartScale);
        ready->setVisible(false);
        ready->setColor(eng::Color3B(255, 255, 255));
    }
}

// Leaves the pause button as the only one of the main buttons on screen. The logo is not in the
// button table, so it is hidden separately.
void UIManagerAndMenu::HideMainMenuLayOut(GameControl* layer) {
    switchButtons(layer, kGameButtons, SCREEN_GAME_STARTS);
    show(layer->_logo, false);
}

// Shows return and replay and hides play, pause and the two mode buttons; the logo stays as it
// was.
void UIManagerAndMenu::ShowMainMenuLayOut(GameControl* layer) { switchButtons(layer, kGameButtons, SCREEN_GAME_ENDED); }

void UIManagerAndMenu::showUiLayOutInLogo(GamePauseLayer* layer, bool) {
    switchPauseButtons(layer, SCREEN_TITLE_ROW);
    // The sign-in state may have changed while the button was hidden, so its look is set again:
    // bright means signed out.
    if (GameControl* game = layer->getGameLayer()) setButtonBright(game->_loginButton, !_isSignIn);
}

// Ranking takes the place of login in this row; voice and music are shown in both.
void UIManagerAndMenu::showUiLayOutInGame(GamePauseLayer* layer, bool) {
    switchPauseButtons(layer, SCREEN_GAME_ROW);
}

void UIManagerAndMenu::HideUiLayOut(GameControl* layer) { switchButtons(layer, kGameButtons, SCREEN_NO_ROW); }

// Shows continue on the pause layer and return on its game layer; hidePauseMuneLayOut hides the
// same two.
void UIManagerAndMenu::showPauseMuneLayOut(GamePauseLayer* layer) {
    switchPauseButtons(layer, SCREEN_PAUSE_MENU);
}

void UIManagerAndMenu::hidePauseMuneLayOut(GamePauseLayer* layer) {
    switchPauseButtons(layer, SCREEN_NO_PAUSE_MENU);
}

void UIManagerAndMenu::setButtonBright(eng::ui::Button* button, bool bright) {
    if (button) {
        button->setBright(bright);
    }
}

// The flag is set even when there is no current layer to update; showUiLayOutInLogo reads it
// later, so the change is not lost.
void UIManagerAndMenu::markSignIn() {
    _isSignIn = true;
    if (GameControl* layer = signInLayer()) {
        setButtonBright(layer->_loginButton, false);
    }
}

// Counterpart of markSignIn: with the flag down, guideForSignIn can open the guide again.
void UIManagerAndMenu::markSignOut() {
    _isSignIn = false;
    if (GameControl* layer = signInLayer()) {
        setButtonBright(layer->_loginButton, true);
    }
}
