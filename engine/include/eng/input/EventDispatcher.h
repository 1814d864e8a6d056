#pragma once

#include <vector>

#include "eng/base/Ref.h"
#include "eng/input/EventListener.h"

namespace eng {

class Node;

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

// Hears the input that comes from outside (a backend, a script, a bot), before the listeners do;
// not the cancels the engine makes itself when the scene changes.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void onTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches) = 0;
    virtual void onKey(KeyCode key, bool pressed) = 0;
};

// Who asks for a cancel of every finger: outside input is observed, the engine's own is not.
enum class InputSource { OUTSIDE, ENGINE };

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
    void cancelAllTouches(InputSource source = InputSource::OUTSIDE);
    // Not owned; null to stop observing.
    void setInputObserver(InputObserver* observer) { _observer = observer; }
    // Fingers down now that the all-at-once listeners hear, paused or not: those no swallowing
    // listener took. A listener paused for a while counts its fingers afresh from these.
    std::vector<Touch*> getSharedTouches() const;

private:
    // Fills `result` with the listeners of the given type that may hear events now, nodes drawn on
    // top first, and returns it.
    const std::vector<RefPtr<EventListener>>& listenersInDispatchOrder(EventListener::Type type,
                                                                       std::vector<RefPtr<EventListener>>& result);
    void forEachListenerOf(Node* node, bool recursive, void (*apply)(EventDispatcher&, EventListener*));
    void dispatchOneByOne(TouchPhase phase, const std::vector<RefPtr<Touch>>& touches,
                          std::vector<Touch*>& remaining);
    void dispatchAllAtOnce(TouchPhase phase, const std::vector<Touch*>& touches);
    void dropClaimsOf(const EventListener* listener);
    void deliverTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches);

    std::vector<RefPtr<EventListener>> _listeners;  // in order of registration
    std::vector<RefPtr<Touch>> _activeTouches;
    struct Claim { int touchId; EventListener* listener; };
    std::vector<Claim> _claims;
    // Fingers a swallowing listener took at their start: hidden from the all-at-once listeners for
    // their whole life, even if that listener goes away before the finger lifts.
    std::vector<int> _swallowedTouches;
    InputObserver* _observer = nullptr;
    // Storage reused by every dispatch, so steady input allocates nothing.
    std::vector<RefPtr<EventListener>> _listenersKeeper;
    std::vector<const Node*> _onPathKeeper;
    std::vector<std::size_t> _rankKeeper;
    struct RankedListener { std::size_t drawn; std::size_t registered; EventListener* listener; };
    std::vector<RankedListener> _rankedKeeper;
};

}  // namespace eng
