#include "eng/app/Director.h"
#include "app/ScreenAdaptation.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/input/EventDispatcher.h"
#include "eng/ui/Button.h"
#include "eng/ui/Layout.h"
#include "ui/MenuButtons.h"
#include "ui/UIManagerAndMenu.h"

// The sign-in guide: a frame with a sign-in button over the result screen of the first classic
// game. It borrows the game layer's touch listener member; a tap inside the frame closes it.

void UIManagerAndMenu::guideForSignIn(GameControl* layer) {
    if (_isSignIn) {
        return;
    }
    if (eng::ui::Widget* frame = findLayoutWidget(layer->_uiLayout, tagSignInButtom)) {
        frame->setPosition(ScreenAdaptation::adaptNodePostion(frame));
        // The frame takes the taps that land on it, so the replay and return buttons under it
        // hear nothing; a tap on it closes the guide.
        frame->setTouchEnabled(true);
        frame->addTouchEventListener([layer](eng::Ref*, eng::ui::TouchEventType type) {
            if (type == eng::ui::TouchEventType::ENDED) layer->clearSignGuid();
        });
        frame->setVisible(true);
    }
    if (eng::ui::Button* button = findLayoutButton(layer->_uiLayout, uiTagMinimum + MAIN_MENU_TAG_LOGIN_AFTER_COURSE)) {
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::TouchEventType type) { buttonEventForGameControl(sender, type); });
        button->setPosition(ScreenAdaptation::adaptNodePostion(button));
        button->setVisible(true);
    }
    eng::EventListenerTouchAllAtOnce* listener = eng::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [layer](const std::vector<eng::Touch*>& t, eng::Event* e) {
        layer->onGuidTouchesBegan(t, e);
    };
    listener->onTouchesMoved = [layer](const std::vector<eng::Touch*>& t, eng::Event* e) {
        layer->onGuidTouchesMoved(t, e);
    };
    listener->onTouchesEnded = [layer](const std::vector<eng::Touch*>& t, eng::Event* e) {
        layer->onGuidTouchesEnded(t, e);
    };
    listener->onTouchesCancelled = [layer](const std::vector<eng::Touch*>& t, eng::Event* e) {
        layer->onGuidTouchesCancelled(t, e);
    };
    layer->_touchListener = listener;
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    _isInSignInGuid = true;
}
