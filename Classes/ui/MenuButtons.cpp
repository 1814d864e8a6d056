/*
 * Finds menu buttons by tag and tells what they are and where they stand on screen. The two
 * findLayout functions take a tag as the widget carries it and log a miss; menuButtonsOf walks the
 * plain MainMenuTag values, adds uiTagMinimum for the lookup itself, and skips misses silently.
 */
#include "ui/MenuButtons.h"

#include <algorithm>

#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/ui/Button.h"
#include "ui/GamePauseLayer.h"
#include "eng/ui/Layout.h"
#include "ui/UIManagerAndMenu.h"

namespace {

// Indexed by the tag's value, so the order has to follow MainMenuTag; a new tag needs its name at
// the same position.
const char* const kTagNames[kMainMenuTagCount] = {
    "MAIN_MENU_TAG_PLAY",    "MAIN_MENU_TAG_RETURN", "MAIN_MENU_TAG_PAUSE",
    "MAIN_MENU_TAG_REPLAY",  "MAIN_MENU_TAG_CONTINUE", "MAIN_MENU_TAG_RANKING",
    "MAIN_MENU_TAG_LOGIN",   "MAIN_MENU_TAG_VOICE",  "MAIN_MENU_TAG_MUSIC",
    "MAIN_MENU_TAG_LOGIN_AFTER_COURSE", "MAIN_MENU_TAG_PLAY_ARCADE", "MAIN_MENU_TAG_PLAY_ZEN",
};

eng::ui::Button* buttonUnder(const eng::ui::Layout* root, int tag) {
    return root ? dynamic_cast<eng::ui::Button*>(root->getChildByTag(tag)) : nullptr;
}

}  // namespace

const char* mainMenuTagName(int tag) {
    return tag >= 0 && tag < kMainMenuTagCount ? kTagNames[tag] : nullptr;
}

eng::ui::Widget* findLayoutWidget(eng::ui::Layout* root, int tag) {
    if (!root) {
        eng::logWarning("no UI layout to find widget %d in", tag);
        return nullptr;
    }
    auto* widget = dynamic_cast<eng::ui::Widget*>(root->getChildByTag(tag));
    if (!widget) {
        eng::logWarning("UI layout has no widget with tag %d", tag);
    }
    return widget;
}

eng::ui::Button* findLayoutButton(eng::ui::Layout* root, int tag) {
    eng::ui::Widget* widget = findLayoutWidget(root, tag);
    auto* button = dynamic_cast<eng::ui::Button*>(widget);
    // A missing widget was already logged by findLayoutWidget, so only a widget of the wrong kind
    // is reported here.
    if (widget && !button) {
        eng::logWarning("UI widget %d is not a button", tag);
    }
    return button;
}

std::vector<MenuButton> menuButtonsOf(const GameControl* layer) {
    std::vector<MenuButton> buttons;
    if (!layer) {
        return buttons;
    }
    const eng::ui::Layout* pauseLayout = layer->_pauseLayer ? layer->_pauseLayer->_uiLayout : nullptr;
    for (int tag = 0; tag < kMainMenuTagCount; ++tag) {
        // The continue button alone lives on the pause layer's layout. Without a pause layer that
        // root is null, and buttonUnder then yields no button.
        const eng::ui::Layout* root = tag == MAIN_MENU_TAG_CONTINUE ? pauseLayout : layer->_uiLayout;
        if (eng::ui::Button* button = buttonUnder(root, uiTagMinimum + tag)) {
            buttons.push_back({static_cast<MainMenuTag>(tag), button});
        }
    }
    return buttons;
}

eng::Rect worldRectOf(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(eng::Rect(0, 0, size.width, size.height));
}
