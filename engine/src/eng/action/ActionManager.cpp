#include "eng/action/ActionManager.h"

#include <algorithm>

#include "eng/action/Action.h"
#include "eng/base/ScratchVector.h"
#include "eng/scene/Node.h"

namespace eng {

struct ActionManager::TargetActions {
    RefPtr<Node> target;  // held only while actions run, so a paused idle entry keeps nothing alive
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
    bool listed = true;  // still the entry of its target in the manager

    bool holds(const Action* action) const {
        return std::any_of(actions.begin(), actions.end(), [action](const RefPtr<Action>& a) { return a == action; });
    }
};

ActionManager* ActionManager::create() {
    return autoreleased(new ActionManager());
}

ActionManager::~ActionManager() {
    // Targets are released without stopping their actions: nothing may run once the manager is gone.
    auto targets = std::move(_targets);
    _order.clear();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto& slot = _targets[target];
    if (!slot) {
        slot = std::make_shared<TargetActions>();
        slot->paused = paused;
        _order.push_back(slot);
    }
    if (slot->holds(action)) return;
    slot->target = target;
    slot->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::forget(std::map<const Node*, std::shared_ptr<TargetActions>>::iterator found) {
    found->second->listed = false;
    _order.erase(std::remove(_order.begin(), _order.end(), found->second), _order.end());
    _targets.erase(found);
}

// Forgets a target with no actions; a paused one keeps its entry (and its pause) but not the target.
void ActionManager::dropIfIdle(const Node* target) {
    auto found = _targets.find(target);
    if (found == _targets.end() || !found->second->actions.empty()) return;
    std::shared_ptr<TargetActions> entry = found->second;
    if (!entry->paused) forget(found);
    // May free the node, whose destructor comes back here; nothing above is touched after this.
    entry->target.reset();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    RefPtr<Action> keep(action);
    for (auto& item : _targets) {
        auto& actions = item.second->actions;
        auto it = std::find(actions.begin(), actions.end(), keep);
        if (it == actions.end()) continue;
        const Node* target = item.first;
        actions.erase(it);
        action->stop();
        dropIfIdle(target);
        return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    std::shared_ptr<TargetActions> entry = found->second;
    forget(found);
    auto actions = std::move(entry->actions);
    entry->actions.clear();
    for (auto& action : actions) action->stop();
}

void ActionManager::removeAllActions() {
    auto targets = std::move(_targets);
    _targets.clear();
    _order.clear();
    for (auto& item : targets) {
        item.second->listed = false;
        auto actions = std::move(item.second->actions);
        item.second->actions.clear();
        for (auto& action : actions) action->stop();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    auto found = _targets.find(target);
    if (found == _targets.end()) return nullptr;
    for (const auto& action : found->second->actions) {
        if (action->getTag() == tag) return action.get();
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto found = _targets.find(target);
    return found == _targets.end() ? 0 : found->second->actions.size();
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    auto& slot = _targets[target];
    if (!slot) {
        slot = std::make_shared<TargetActions>();
        _order.push_back(slot);
    }
    slot->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto found = _targets.find(target);
    if (found == _targets.end()) return;
    found->second->paused = false;
    dropIfIdle(target);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto found = _targets.find(target);
    return found != _targets.end() && found->second->paused;
}

// Walks copies: an action may stop others, remove its own target or add actions. Actions added
// during the walk start stepping on the next update.
void ActionManager::update(float dt) {
    RefPtr<ActionManager> keepAlive(this);
    ScratchVector<std::shared_ptr<TargetActions>> entries(_entriesWalked);
    entries.items().assign(_order.begin(), _order.end());

    for (const auto& entry : entries.items()) {
        if (entry->paused || entry->actions.empty()) continue;
        RefPtr<Node> target = entry->target;
        ScratchVector<RefPtr<Action>> actions(_actionsWalked);
        actions.items().assign(entry->actions.begin(), entry->actions.end());
        for (const auto& action : actions.items()) {
            if (entry->paused || !entry->holds(action.get())) continue;
            action->step(dt);
            if (!action->isDone() || !entry->holds(action.get())) continue;
            entry->actions.erase(std::find(entry->actions.begin(), entry->actions.end(), action));
            action->stop();
        }
        // Still registered under this target: let go of it if it has nothing left to run.
        if (entry->listed && entry->actions.empty()) dropIfIdle(target.get());
    }
}

}  // namespace eng
