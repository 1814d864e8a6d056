/*
 * Keeps the registered input listeners and delivers touches and keys to those whose node is
 * running in the current scene, topmost drawn node first. A touch goes to the one-by-one
 * listeners, where a listener claims it by returning true from onTouchBegan and then hears its
 * moves and its end; touches that weren't swallowed go on to the all-at-once listeners.
 * _activeTouches, _claims and _swallowedTouches carry a finger's state from its start to its end.
 * Handlers may add or remove listeners, so dispatch walks a copy and checks again before each
 * call.
 */
#include "eng/input/EventDispatcher.h"

#include <algorithm>

#include "eng/app/Director.h"
#include "eng/base/Log.h"
#include "eng/base/ScratchVector.h"
#include "eng/scene/Scene.h"

namespace eng {

namespace {
// Numbers the nodes of `onPath` (sorted) in drawing order: children below z 0, the node, the
// rest. Only branches leading to a listener's node are walked; the scene holds many more nodes.
void numberInDrawOrder(const Node* node, const std::vector<const Node*>& onPath, std::vector<std::size_t>& rank,
                       std::size_t& next) {
    // The binary search needs onPath sorted; a child that isn't on it is skipped with its whole
    // subtree.
    const auto visit = [&](const Node* child) {
        if (std::binary_search(onPath.begin(), onPath.end(), child)) numberInDrawOrder(child, onPath, rank, next);
    };
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // This stops at the first child with z 0 or more, so it relies on the children being sorted by
    // z.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i]);
    // rank runs parallel to onPath: the node's position there is its slot here. A scene with
    // children A at z -1 and B at z 0 gives A 0, the scene 1 and B 2.
    rank[static_cast<std::size_t>(std::lower_bound(onPath.begin(), onPath.end(), node) - onPath.begin())] = next++;
    for (; i < children.size(); ++i) visit(children[i]);
}

bool canHear(const EventListener* listener, bool registered) {
    return registered && listener->isEnabled() && !listener->isPaused();
}

template <class Container, class Value>
bool contains(const Container& c, const Value& v) {
    return std::find(c.begin(), c.end(), v) != c.end();
}
}  // namespace

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!ENG_ASSERT(listener && node, "addEventListenerWithSceneGraphPriority: listener and node must not be null"))
        return;
    // A listener has one _node, so a second registration is refused, not moved; remove it first.
    if (!ENG_ASSERT(!listener->_registered, "addEventListenerWithSceneGraphPriority: listener already registered"))
        return;
    listener->_node = node;
    listener->_registered = true;
    // Like the node's other work, a listener waits for its node to enter the running scene.
    listener->_paused = !node->isRunning();
    _listeners.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    // The list may hold the last reference; this one keeps the listener alive for the lines after
    // the erase.
    RefPtr<EventListener> keep = *it;
    _listeners.erase(it);
    listener->_registered = false;
    listener->_node = nullptr;
    // Claims hold plain pointers, so they must not outlast the registration. The touch itself
    // stays swallowed if this listener had swallowed it.
    dropClaimsOf(listener);
}

void EventDispatcher::dropClaimsOf(const EventListener* listener) {
    _claims.erase(std::remove_if(_claims.begin(), _claims.end(),
                                 [listener](const Claim& c) { return c.listener == listener; }),
                  _claims.end());
}

void EventDispatcher::forEachListenerOf(Node* node, bool recursive,
                                        void (*apply)(EventDispatcher&, EventListener*)) {
    if (!node) return;
    // apply may remove the listener from _listeners, which would break a loop over that vector, so
    // the matches are collected first.
    std::vector<RefPtr<EventListener>> matching;
    for (const auto& listener : _listeners) {
        if (listener->_node == node) matching.push_back(listener);
    }
    for (const auto& listener : matching) apply(*this, listener.get());
    if (!recursive) return;
    for (Node* child : node->getChildren()) forEachListenerOf(child, true, apply);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [](EventDispatcher& d, EventListener* l) { d.removeEventListener(l); });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [](EventDispatcher&, EventListener* l) { l->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [](EventDispatcher&, EventListener* l) { l->_paused = false; });
}

void EventDispatcher::removeAllEventListeners() {
    // The local vector keeps the listeners alive until their fields are reset, while _listeners is
    // already empty.
    auto listeners = std::move(_listeners);
    _listeners.clear();
    _claims.clear();
    for (auto& listener : listeners) {
        listener->_registered = false;
        listener->_node = nullptr;
    }
}

bool EventDispatcher::hasListener(const EventListener* listener) const {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [listener](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

// Fills result with the listeners of one type that can hear now, topmost first, and returns it. It
// works in two passes: collect the nodes from each such listener up to the scene and number them
// in drawing order, then sort the listeners by those numbers. The entries are references of their
// own, so a handler may change _listeners during the walk.
const std::vector<RefPtr<EventListener>>& EventDispatcher::listenersInDispatchOrder(
    EventListener::Type type, std::vector<RefPtr<EventListener>>& result) {
    result.clear();
    const Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return result;
    const auto hears = [type](const EventListener* l) {
        return l->_type == type && canHear(l, true) && l->_node->isRunning();
    };
    ScratchVector<const Node*> onPathScratch(_onPathKeeper);
    std::vector<const Node*>& onPath = onPathScratch.items();
    for (const auto& listener : _listeners) {
        if (!hears(listener.get())) continue;
        const Node* top = listener->_node;
        while (top->getParent()) top = top->getParent();
        // A node can be running under some other root than the current scene; its listener is left
        // out.
        if (top != scene) continue;
        // The ancestors are needed too, since numberInDrawOrder descends from the scene and enters
        // a branch just where its node is listed.
        for (const Node* n = listener->_node; n; n = n->getParent()) onPath.push_back(n);
    }
    std::sort(onPath.begin(), onPath.end());
    // Listeners that share ancestors add them repeatedly; one entry per node keeps positions in
    // onPath and rank matched.
    onPath.erase(std::unique(onPath.begin(), onPath.end()), onPath.end());
    if (onPath.empty()) return result;
    ScratchVector<std::size_t> rankScratch(_rankKeeper);
    std::vector<std::size_t>& rank = rankScratch.items();
    rank.assign(onPath.size(), 0);
    std::size_t next = 0;
    numberInDrawOrder(scene, onPath, rank, next);

    ScratchVector<RankedListener> rankedScratch(_rankedKeeper);
    std::vector<RankedListener>& ranked = rankedScratch.items();
    for (const auto& listener : _listeners) {
        if (!hears(listener.get())) continue;
        const auto found = std::lower_bound(onPath.begin(), onPath.end(), listener->_node);
        // Listeners under another root passed hears() but have no entry in onPath, unless their
        // node is there.
        if (found == onPath.end() || *found != listener->_node) continue;
        // ranked.size() before the push is the listener's place in registration order and breaks
        // ties in the sort below.
        ranked.push_back({rank[static_cast<std::size_t>(found - onPath.begin())], ranked.size(), listener.get()});
    }
    // Drawn last hears first; listeners of one node keep their order of registration.
    std::sort(ranked.begin(), ranked.end(), [](const RankedListener& a, const RankedListener& b) {
        return a.drawn != b.drawn ? a.drawn > b.drawn : a.registered < b.registered;
    });
    result.reserve(ranked.size());
    for (const auto& item : ranked) result.emplace_back(item.listener);
    return result;
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches) {
    // The observer is told before any filtering, so it also sees touches that deliverTouches
    // drops, such as a second start of the same finger.
    if (_observer && !touches.empty()) _observer->onTouches(phase, touches);
    deliverTouches(phase, touches);
}

void EventDispatcher::deliverTouches(TouchPhase phase, const std::vector<std::pair<int, Vec2>>& touches) {
    // These references keep lifted touches alive after they leave _activeTouches, as remaining
    // passes on plain pointers.
    std::vector<RefPtr<Touch>> involved;
    for (const auto& [id, location] : touches) {
        auto active = std::find_if(_activeTouches.begin(), _activeTouches.end(),
                                   [id = id](const RefPtr<Touch>& t) { return t->getId() == id; });
        if (phase == TouchPhase::BEGAN) {
            if (active != _activeTouches.end()) continue;  // a finger cannot start twice
            RefPtr<Touch> touch(Touch::create(id, location));
            _activeTouches.push_back(touch);
            involved.push_back(touch);
        } else {
            if (active == _activeTouches.end()) continue;  // never started: nobody may hear its end
            (*active)->moveTo(location);
            involved.push_back(*active);
        }
    }
    if (involved.empty()) return;

    const bool lifting = phase == TouchPhase::ENDED || phase == TouchPhase::CANCELLED;
    // A lifting finger is no longer down while its end is heard: a handler that counts the
    // fingers on the screen must not find it.
    if (lifting) {
        for (const auto& touch : involved) {
            _activeTouches.erase(std::remove(_activeTouches.begin(), _activeTouches.end(), touch),
                                 _activeTouches.end());
        }
    }

    std::vector<Touch*> remaining;
    // This must run first: it fills remaining with the touches that nobody swallowed.
    dispatchOneByOne(phase, involved, remaining);
    dispatchAllAtOnce(phase, remaining);

    // Claims and swallow marks go after delivery, since the dispatch above reads them to find who
    // hears the end. Once they are gone, a new finger with the same id starts clean.
    if (lifting) {
        for (const auto& touch : involved) {
            const int id = touch->getId();
            _claims.erase(std::remove_if(_claims.begin(), _claims.end(), [id](const Claim& c) { return c.touchId == id; }),
                          _claims.end());
            _swallowedTouches.erase(std::remove(_swallowedTouches.begin(), _swallowedTouches.end(), id),
                                    _swallowedTouches.end());
        }
    }
}

void EventDispatcher::dispatchOneByOne(TouchPhase phase, const std::vector<RefPtr<Touch>>& touches,
                                       std::vector<Touch*>& remaining) {
    ScratchVector<RefPtr<EventListener>> heard(_listenersKeeper);
    const auto& listeners = listenersInDispatchOrder(EventListener::Type::TOUCH_ONE_BY_ONE, heard.items());
    for (const auto& touchRef : touches) {
        Touch* touch = touchRef.get();
        const int id = touch->getId();
        // A touch swallowed at its start stays hidden from the all-at-once listeners through its
        // moves and its end.
        bool swallowed = contains(_swallowedTouches, id);
        Event event;
        for (const auto& listenerRef : listeners) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(listenerRef.get());
            // An earlier handler in this walk may have removed, paused or disabled this listener,
            // which is still in the copied list.
            if (!canHear(listener, listener->_registered)) continue;
            if (phase == TouchPhase::BEGAN) {
                if (!listener->onTouchBegan || !listener->onTouchBegan(touch, &event)) {
                    // Returning false passes the touch on. Stopping the event ends this walk, but
                    // doesn't swallow the touch: it still goes to remaining.
                    if (event.isStopped()) break;
                    continue;
                }
                if (!listener->_registered) continue;  // it removed itself while claiming
                // Without swallowing, the walk goes on, so several listeners can claim one touch
                // and each hears its moves and end.
                _claims.push_back({id, listener});
                if (listener->isSwallowTouches()) {
                    _swallowedTouches.push_back(id);
                    swallowed = true;
                    break;
                }
            } else {
                const bool claimed = std::any_of(_claims.begin(), _claims.end(), [id, listener](const Claim& c) {
                    return c.touchId == id && c.listener == listener;
                });
                if (!claimed) continue;
                const auto& handler = phase == TouchPhase::MOVED   ? listener->onTouchMoved
                                      : phase == TouchPhase::ENDED ? listener->onTouchEnded
                                                                   : listener->onTouchCancelled;
                // Read before the call, so a handler that changes the setting doesn't alter where
                // this walk ends.
                const bool swallows = listener->isSwallowTouches();
                if (handler) handler(touch, &event);
                if (swallows) break;
            }
            if (event.isStopped()) break;
        }
        if (!swallowed) remaining.push_back(touch);
    }
}

void EventDispatcher::dispatchAllAtOnce(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    ScratchVector<RefPtr<EventListener>> heard(_listenersKeeper);
    const auto& listeners = listenersInDispatchOrder(EventListener::Type::TOUCH_ALL_AT_ONCE, heard.items());
    // One event serves the whole batch, so stopping it ends the walk for all these touches; in
    // dispatchOneByOne each touch has its own.
    Event event;
    for (const auto& listenerRef : listeners) {
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(listenerRef.get());
        if (!canHear(listener, listener->_registered)) continue;
        const auto& handler = phase == TouchPhase::BEGAN   ? listener->onTouchesBegan
                              : phase == TouchPhase::MOVED ? listener->onTouchesMoved
                              : phase == TouchPhase::ENDED ? listener->onTouchesEnded
                                                           : listener->onTouchesCancelled;
        if (handler) handler(touches, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (_observer) _observer->onKey(key, pressed);
    // A handler may dispatch again: the nested walk then finds the keeper empty and uses storage
    // of its own, leaving this list intact.
    ScratchVector<RefPtr<EventListener>> heard(_listenersKeeper);
    const auto& listeners = listenersInDispatchOrder(EventListener::Type::KEYBOARD, heard.items());
    Event event;
    for (const auto& listenerRef : listeners) {
        auto* listener = static_cast<EventListenerKeyboard*>(listenerRef.get());
        if (!canHear(listener, listener->_registered)) continue;
        const auto& handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::cancelAllTouches(InputSource source) {
    // Ids and positions are copied because delivery erases from _activeTouches.
    std::vector<std::pair<int, Vec2>> fingers;
    for (const auto& touch : _activeTouches) fingers.emplace_back(touch->getId(), touch->getLocation());
    // Just a cancel from OUTSIDE is reported to the observer; other sources reach the listeners
    // directly.
    if (source == InputSource::OUTSIDE) {
        dispatchTouches(TouchPhase::CANCELLED, fingers);
    } else {
        deliverTouches(TouchPhase::CANCELLED, fingers);
    }
}

// The fingers still down that no one-by-one listener swallowed. The pointers are plain, so a
// caller that keeps one beyond the finger's end must retain it.
std::vector<Touch*> EventDispatcher::getSharedTouches() const {
    std::vector<Touch*> shared;
    for (const auto& touch : _activeTouches) {
        if (!contains(_swallowedTouches, touch->getId())) shared.push_back(touch.get());
    }
    return shared;
}

}  // namespace eng
