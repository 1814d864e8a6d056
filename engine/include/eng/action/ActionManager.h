#pragma once

#include <map>
#include <memory>
#include <vector>

#include "eng/base/Ref.h"

namespace eng {

class Action;
class Node;

// Steps the actions of many targets. Retains actions and their targets while they run.
// Driven by a scheduler's per-frame update (the director's, or the fruit scheduler's).
class ActionManager : public Ref {
public:
    static ActionManager* create();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    ActionManager() = default;
    struct TargetActions;
    void dropIfIdle(const Node* target);
    void forget(std::map<const Node*, std::shared_ptr<TargetActions>>::iterator found);

    std::map<const Node*, std::shared_ptr<TargetActions>> _targets;
    std::vector<std::shared_ptr<TargetActions>> _order;  // the entries of _targets in order of their first action
    // Storage of the copies an update walks, kept from frame to frame.
    std::vector<std::shared_ptr<TargetActions>> _entriesWalked;
    std::vector<RefPtr<Action>> _actionsWalked;
};

}  // namespace eng
