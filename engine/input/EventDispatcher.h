#pragma once

#include <vector>

#include "base/Ref.h"
#include "input/EventListener.h"

namespace eng {

class Node;

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

// Delivers touches and keys to the listeners of the running scene. Retains registered listeners.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    bool hasListener(const EventListener* listener) const;

    // Raw input from a backend or a script: touch ids with locations in world points.
    void dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches);
    void dispatchKey(KeyCode key, bool pressed);
    // Cancels every finger still down (the window lost focus, the scene changed).
    void cancelAllTouches();

private:
    std::vector<EventListener*> listenersInDispatchOrder(EventListener::Type type) const;
    std::vector<EventListener*> _listeners;
    std::vector<Touch*> _activeTouches;  // retained
    struct Claim { int touchId; EventListener* listener; };
    std::vector<Claim> _claims;
};

}  // namespace eng
