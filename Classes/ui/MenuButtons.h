#pragma once

#include <vector>

#include "common/GameEnums.h"
#include "eng/math/Math.h"

namespace eng {
class Node;
namespace ui {
class Button;
class Layout;
class Widget;
}  // namespace ui
}  // namespace eng

class GameControl;

// The enumerator's name of a button identity ("MAIN_MENU_TAG_PLAY"); null outside 0 to 11.
const char* mainMenuTagName(int tag);

// A widget found by tag among the layout root's own children; null (with a log line) when the
// layout is missing or has none.
eng::ui::Widget* findLayoutWidget(eng::ui::Layout* root, int tag);
// The same for a button; a widget of another kind under that tag counts as missing.
eng::ui::Button* findLayoutButton(eng::ui::Layout* root, int tag);

struct MenuButton {
    MainMenuTag tag;
    eng::ui::Button* button;
};

// Every button of the layer's main layout and of its pause layout, in tag order, as the layouts
// hold them (a tag the layouts lack is left out). Nothing is logged.
std::vector<MenuButton> menuButtonsOf(const GameControl* layer);

// The node's content box on screen, in world points (scales and rotations of its ancestors
// included).
eng::Rect worldRectOf(const eng::Node* node);
