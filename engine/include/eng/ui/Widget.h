#pragma once

#include <functional>

#include "eng/base/Ref.h"
#include "eng/input/EventListener.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {
class Touch;
namespace ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
using TouchEventListener = std::function<void(Ref* sender, TouchEventType type)>;

// Base of the layout widgets. A touch-enabled widget claims a touch that begins on it while it,
// and every ancestor, is visible and it is enabled; it then reports the touch's moves, and ENDED
// when the finger lifts over it or CANCELED when it lifts elsewhere or the touch is cancelled.
class Widget : public Node {
public:
    static Widget* create();
    bool init() override;
    ~Widget() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // A disabled widget claims no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // Dim (not bright) widgets draw greyed; it does not change whether they react to touches.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    // Whether a claimed touch is hidden from the listeners below (on by default).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    void addTouchEventListener(TouchEventListener listener) { _touchEventListener = std::move(listener); }

    // Held down by a finger that is over it.
    bool isHighlighted() const { return _highlighted; }
    // Whether a world point lies on the widget's content box.
    bool hitTest(const Vec2& worldPoint) const;
    // Visible itself and through all its ancestors.
    bool isShownInTree() const;

    void onEnter() override;
    void onExit() override;

protected:
    Widget() = default;
    template <class T, class... Args>
    friend T* eng::createAutoreleased(Args&&... args);
    // Draws an internal renderer node (not a child) as part of this widget.
    static void drawRenderer(Node& renderer, Renderer& target, const AffineTransform& nodeToWorld,
                             const DrawState& state);
    // The state to draw with: greyed when dim.
    DrawState lookState(const DrawState& state) const;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    void report(TouchEventType type);
    void addTouchListener();
    void removeTouchListener();

    RefPtr<EventListenerTouchOneByOne> _touchListener;
    TouchEventListener _touchEventListener;
    bool _touchEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _swallowTouches = true;
    bool _highlighted = false;
    // The finger pressing the widget, -1 for none. Further fingers on it are taken (they reach
    // nothing below) but not heard: fingers lifting off it at once are one press, not many.
    int _pressingTouch = -1;
};

}  // namespace ui
}  // namespace eng
