#include "harness/TutorialView.h"

#include <optional>
#include <string_view>
#include <utility>

#include "common/GameStrings.h"
#include "data/GameParams.h"
#include "eng/scene/Label.h"
#include "game/GameControl.h"

namespace harness {

namespace {

constexpr int kFingerId[WARRIOR_COUNT] = {951, 952};

// A message's first line: the counters of the attack lesson change on the second.
std::string_view firstLine(std::string_view text) {
    return text.substr(0, text.find('\n'));
}

// What each tutorial message asks for, or nothing when `text` is none of them.
std::optional<TutorialView::Ask> askOf(std::string_view text) {
    using Ask = TutorialView::Ask;
    const std::pair<const char*, Ask> messages[] = {
        {kCourseAttackPrompt, Ask::ATTACK}, {kCourseAttackFruit, Ask::CUT}, {kCourseLeaveFinger, Ask::LEAVE},
        {kCourseAttackExplain, Ask::WAIT},  {kCourseWellDone, Ask::WAIT},   {kCourseTryAgain, Ask::WAIT},
        {kCourseNiceAvoid, Ask::WAIT},
    };
    for (const auto& [message, ask] : messages) {
        if (firstLine(text) == firstLine(message)) {
            return ask;
        }
    }
    return std::nullopt;
}

}  // namespace

TutorialView lookAtTutorial(const GameControl* layer) {
    TutorialView view;
    // Every tutorial message sits on its frame; without one there is nothing to read.
    if (!layer || !layer->getChildByTag(tagDialogButtom)) {
        return view;
    }
    for (const eng::Node* child : layer->getChildren()) {
        const auto* label = dynamic_cast<const eng::Label*>(child);
        if (!label || !label->isVisible()) {
            continue;
        }
        if (const auto ask = askOf(label->getString())) {
            view.ask = *ask;
            break;
        }
    }
    if (view.ask == TutorialView::Ask::CUT) {
        const eng::Node* ring = layer->getChildByTag(tagAttackRangeYuan);
        const float middle = layer->_visibleOrigin.x + layer->_visibleSize.width / 2;
        view.side = ring && ring->getPositionX() > middle ? WARRIOR_NIUZAI : WARRIOR_WUSHI;
    }
    return view;
}

bool TutorialPupil::follow(const GameControl* layer, double now, BotFingers& fingers, std::vector<ScriptEvent>& out) {
    const TutorialView view = lookAtTutorial(layer);
    if (view.ask != _ask) {
        if (view.ask == TutorialView::Ask::NOTHING) {
            fingers.liftAll(now, out);
        } else {
            _readyAt = now + _reaction();
        }
        _ask = view.ask;
    }
    switch (view.ask) {
        case TutorialView::Ask::NOTHING: return false;
        case TutorialView::Ask::ATTACK:
            // The lesson counts attacks of a running game, not of one paused from the menu.
            if (GameControl::isGameRunning() && now >= _readyAt) {
                tap(now, fingers, out);
            } else {
                fingers.liftAll(now, out);
            }
            break;
        case TutorialView::Ask::CUT:
            // Only a touch that begins while the game is frozen resumes it, so one held from before
            // is lifted first.
            if (fingers.anyDown()) {
                fingers.liftAll(now, out);
            } else if (now >= _readyAt) {
                fingers.press(kFingerId[view.side], sideTouchPoint(view.side == WARRIOR_WUSHI), now, out);
            }
            break;
        case TutorialView::Ask::LEAVE:
        case TutorialView::Ask::WAIT: fingers.liftAll(now, out); break;
    }
    return true;
}

void TutorialPupil::tap(double now, BotFingers& fingers, std::vector<ScriptEvent>& out) {
    if (fingers.anyDown()) {
        if (now - _lastChange >= kTapSeconds) {
            fingers.liftAll(now, out);
            _lastChange = now;
        }
    } else if (now - _lastChange >= kTapGap) {
        // Either cat's attack counts; the taps take turns like the prompt's finger.
        const bool left = _taps++ % 2 == 0;
        fingers.press(kFingerId[left ? WARRIOR_WUSHI : WARRIOR_NIUZAI], sideTouchPoint(left), now, out);
        _lastChange = now;
    }
}

}  // namespace harness
