/*
 * Adds a "buttons" array to the run report, with the name, state and rectangle of each menu button
 * that belongs to the current game layer.
 */
#include "harness/MenuReport.h"

#include "eng/app/Director.h"
#include "game/GameControl.h"
#include "eng/ui/Button.h"
#include "ui/MenuButtons.h"

namespace harness {

void buttonsSection(Json::Value& report) {
    const GameControl* layer = GameControl::getCurLayer();
    // Without a layer the key stays absent, which differs from a layer whose button list is empty.
    if (!layer) {
        return;
    }
    const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
    Json::Value& buttons = report["buttons"] = Json::Value(Json::arrayValue);
    for (const MenuButton& entry : menuButtonsOf(layer)) {
        const eng::Rect box = worldRectOf(entry.button);
        Json::Value button;
        button["name"] = mainMenuTagName(entry.tag);
        button["tag"] = entry.button->getTag();
        button["visible"] = entry.button->isShownInTree();
        button["bright"] = entry.button->isBright();
        Json::Value& rect = button["rect"] = Json::Value(Json::arrayValue);
        // Positions are relative to the visible origin: a box at x 30 with an origin of 10 is
        // reported at 20.
        rect.append(box.origin.x - origin.x);
        rect.append(box.origin.y - origin.y);
        rect.append(box.size.width);
        rect.append(box.size.height);
        buttons.append(button);
    }
}

}  // namespace harness
