/*
 * Gives a node touch handling and a dim look that concrete widgets build on. A listener is
 * registered only while the widget is both touch enabled and running, so enabling, entering and
 * leaving the scene all go through addTouchListener and removeTouchListener. A press belongs to
 * one touch, whose id is held in _pressingTouch, with -1 for none, and its progress is passed to
 * the event listener through report.
 */
#include "eng/ui/Widget.h"

#include "eng/app/Director.h"
#include "eng/input/Touch.h"

namespace eng {
namespace ui {

Widget* Widget::create() { return createAutoreleased<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Widget::~Widget() { removeTouchListener(); }

void Widget::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    // Before the widget is running only the flag is stored; onEnter adds the listener later.
    if (enabled && isRunning())
        addTouchListener();
    else if (!enabled)
        removeTouchListener();
}

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) _highlighted = false;
}

void Widget::setBright(bool bright) { _bright = bright; }

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 p = convertToNodeSpace(worldPoint);
    // The test is made in the widget's own space, so rotation and scale are accounted for, and the
    // edges count as inside: a width of 100 accepts x from 0 to 100.
    return p.x >= 0 && p.y >= 0 && p.x <= _contentSize.width && p.y <= _contentSize.height;
}

bool Widget::isShownInTree() const {
    // A hidden ancestor hides this widget too, though its own flag is still set.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    if (_touchEnabled) addTouchListener();
}

void Widget::onExit() {
    removeTouchListener();
    _highlighted = false;
    Node::onExit();
}

void Widget::addTouchListener() {
    // Makes a second call harmless, so a widget never has two listeners at once.
    if (_touchListener) return;
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(_swallowTouches);
    _touchListener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    _touchListener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

void Widget::removeTouchListener() {
    if (!_touchListener) return;
    // The handlers point at this widget, so the listener leaves the dispatcher with it.
    _pressingTouch = -1;
    // The local reference keeps the listener alive until the dispatcher has let go of it.
    RefPtr<EventListenerTouchOneByOne> listener = std::move(_touchListener);
    Director::getInstance().getEventDispatcher().removeEventListener(listener.get());
}

bool Widget::onTouchBegan(Touch* touch) {
    if (!_touchEnabled || !_enabled || !isShownInTree() || !hitTest(touch->getLocation())) return false;
    // A second finger on a pressed widget is claimed but not reported. Its later events are
    // ignored because its id differs from _pressingTouch.
    if (_pressingTouch >= 0) return true;
    _pressingTouch = touch->getId();
    _highlighted = true;
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (touch->getId() != _pressingTouch) return;
    // Sliding off the widget turns the highlight off and sliding back turns it on; the press
    // itself goes on either way.
    _highlighted = hitTest(touch->getLocation());
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch) {
    if (touch->getId() != _pressingTouch) return;
    bool inside = hitTest(touch->getLocation());
    // The press is cleared before the report, so the handler sees a released widget and may change
    // or remove it.
    _pressingTouch = -1;
    _highlighted = false;
    report(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch) {
    if (touch->getId() != _pressingTouch) return;
    _pressingTouch = -1;
    _highlighted = false;
    report(TouchEventType::CANCELED);
}

void Widget::report(TouchEventType type) {
    if (!_touchEventListener) return;
    RefPtr<Widget> keepAlive(this);  // the handler may take this widget off the scene
    // The call runs on a copy, so a handler may replace the stored listener while it is running.
    TouchEventListener listener = _touchEventListener;
    listener(this, type);
}

void Widget::drawRenderer(Node& renderer, Renderer& target, const AffineTransform& nodeToWorld,
                          const DrawState& state) {
    // The inner node's own transform is applied first and the widget's after it, as if the node
    // were a child.
    renderer.draw(target, renderer.getNodeToParentTransform().then(nodeToWorld), state);
}

DrawState Widget::lookState(const DrawState& state) const {
    if (_bright) return state;
    DrawState dim = state;
    // Only the colour is halved, so white 255 becomes 127, and the opacity stays as it was.
    dim.color = Color3B(static_cast<uint8_t>(state.color.r / 2), static_cast<uint8_t>(state.color.g / 2),
                        static_cast<uint8_t>(state.color.b / 2));
    return dim;
}

}  // namespace ui
}  // namespace eng
