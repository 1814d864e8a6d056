// GameControl: the touch handlers and the clean-up of the sign-in guide (UIManagerAndMenu builds it).
#include "data/GameParams.h"
#include "eng/app/Director.h"
#include "eng/input/EventDispatcher.h"
#include "eng/ui/Layout.h"
#include "game/GameControl.h"
#include "ui/MenuButtons.h"
#include "ui/UIManagerAndMenu.h"

void GameControl::onGuidTouchesBegan(const std::vector<eng::Touch*>&, eng::Event*) {}

void GameControl::onGuidTouchesMoved(const std::vector<eng::Touch*>&, eng::Event*) {}

void GameControl::onGuidTouchesCancelled(const std::vector<eng::Touch*>&, eng::Event*) {}

void GameControl::onGuidTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event*) {
    const eng::Node* frame = _uiLayout ? _uiLayout->getChildByTag(tagSignInButtom) : nullptr;
    if (!frame) {
        return;
    }
    const eng::Size& size = frame->getContentSize();
    const eng::Vec2& centre = frame->getPosition();
    const eng::Rect area(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    for (const eng::Touch* touch : touches) {
        if (area.containsPoint(touch->getLocation())) {
            clearSignGuid();
            return;
        }
    }
}

void GameControl::clearSignGuid() {
    if (_uiLayout) {
        for (int tag : {tagSignInButtom, uiTagMinimum + MAIN_MENU_TAG_LOGIN_AFTER_COURSE}) {
            if (eng::Node* widget = _uiLayout->getChildByTag(tag)) {
                widget->setVisible(false);
            }
        }
    }
    // Only the guide's own listener is ours to drop; the member may hold an old game listener.
    if (UIManagerAndMenu::_isInSignInGuid && _touchListener) {
        eng::Director::getInstance().getEventDispatcher().removeEventListener(_touchListener);
        _touchListener = nullptr;  // the dispatcher held its last reference
    }
    UIManagerAndMenu::_isInSignInGuid = false;
}
