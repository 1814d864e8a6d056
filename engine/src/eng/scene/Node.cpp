/*
 * The base of the scene tree: it owns the children, keeps them in drawing order, and ties a node's
 * actions, timers and event listeners to its time in a running scene. Entering and leaving pass
 * down the tree and switch that work on and off, while cleanup drops it for good. Visiting also
 * runs down the tree, handing on the transform, colour and opacity. Callbacks may change the tree
 * while it is being walked, so enter, exit and cleanup go over a snapshot of the children.
 */
#include "eng/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "eng/action/Action.h"
#include "eng/action/ActionManager.h"
#include "eng/app/Director.h"
#include "eng/base/Log.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Scene.h"
#include "eng/schedule/Scheduler.h"

namespace eng {

namespace {
// Global arrival counter: equal z-orders keep the order in which children arrived.
unsigned nextArrival() {
    static unsigned arrival = 0;
    return ++arrival;
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// Holds a reference to each child, so a callback that removes a child or reorders the list neither
// frees a node still to come nor upsets the loop.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& nodes) {
    return std::vector<RefPtr<Node>>(nodes.begin(), nodes.end());
}
}  // namespace

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() {
    Director& director = Director::getInstance();
    _scheduler = director.getScheduler();
    _actionManager = director.getActionManager();
}

bool Node::init() {
    return true;
}

Node::~Node() {
    // Nothing may call back into a half-destroyed node.
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
    // The schedulers and the dispatcher know this node by its address, so all of its entries have
    // to go before the memory does.
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    std::vector<Node*> children;
    children.swap(_children);
    for (Node* child : children) {
        // Someone else may still hold the child, which would otherwise keep a pointer to a dead
        // parent.
        child->_parent = nullptr;
        child->release();
    }
}

void Node::addChild(Node* child) {
    // The child keeps the z-order and tag it already has. A null child is passed on and refused by
    // the full version.
    addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : -1);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->_tag : -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!ENG_ASSERT(child, "addChild: child is null")) return;
    if (!ENG_ASSERT(!child->_parent, "addChild: child already has a parent")) return;
    // The walk starts at this node, so adding a node to itself is refused as well. A cycle would
    // make every walk up the parents endless.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->_parent) {
        if (!ENG_ASSERT(ancestor != child, "addChild: a node cannot become its own descendant")) return;
    }
    // The parent holds one reference for as long as the child is in its list; the removing methods
    // and the destructor give it back.
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    child->_orderOfArrival = nextArrival();
    // Arrival only grows, so appending keeps the order unless the new z-order is below the last one.
    if (!_children.empty() && _children.back()->_localZOrder > localZOrder) _childrenDirty = true;
    _children.push_back(child);
    sortChildrenIfNeeded();
    // Comes last, so that the child's onEnter finds it already linked and in order.
    if (_running) child->onEnter();
}

void Node::sortChildrenIfNeeded() {
    if (!_childrenDirty) return;
    // Arrival numbers are unique, so the order is total: no stable sort (and its buffer) is needed.
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _childrenDirty = false;
}

void Node::setLocalZOrder(int z) {
    // An unchanged z-order keeps the node's place among its equals; a changed one gets a fresh
    // arrival number and goes behind them in the list.
    if (z == _localZOrder) return;
    _localZOrder = z;
    _orderOfArrival = nextArrival();
    if (_parent) {
        _parent->_childrenDirty = true;
        _parent->sortChildrenIfNeeded();
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // Here even an unchanged z-order moves the child after its equals, so that it is drawn last
    // among them.
    child->_orderOfArrival = nextArrival();
    _childrenDirty = true;
    sortChildrenIfNeeded();
}

Node* Node::getChildByTag(int tag) const {
    // With several matches the first in drawing order wins.
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Gives null when the topmost node is not a Scene, as in a tree that has not been attached
    // yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // Keeps the child alive through its callbacks, even if one of them removes it and drops the
    // parent's reference.
    RefPtr<Node> keep(child);
    // The child leaves while it is still linked, so its onExit can reach its parent and the scene.
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup may have rearranged the children; look the child up again.
    it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // The list is emptied first, so a callback finds no children here, and one it adds goes into
    // the new list and survives the loop.
    children.swap(_children);
    for (Node* child : children) {
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may drop the last reference to this node, so nothing here may touch it after the
    // call.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::setPosition(const Vec2& p) { _position = p; }
void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
void Node::setContentSize(const Size& size) { _contentSize = size; }
void Node::setScaleX(float sx) { _scaleX = sx; }
void Node::setScaleY(float sy) { _scaleY = sy; }
void Node::setRotation(float degrees) { _rotation = degrees; }

// Moves the anchor to the origin, scales, turns clockwise, then moves to the position.
AffineTransform Node::getNodeToParentTransform() const {
    const float radians = _rotation * kDegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    AffineTransform t;
    // With y pointing up, a positive angle turns clockwise: at 90 degrees and scale 1, a and d are
    // 0, b is -1 and c is 1, so (1, 0) goes to (0, -1).
    t.a = _scaleX * cosine;
    t.b = -_scaleX * sine;
    t.c = _scaleY * sine;
    t.d = _scaleY * cosine;
    const Vec2 anchorInPoints(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
    // Chosen so that the anchor lands exactly on the position. A 100 by 50 node anchored at its
    // middle and placed at (200, 100) without turning gets tx 150 and ty 75.
    t.tx = _position.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = _position.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Nearest parent first: each step takes the result one level further out, and the order cannot
    // be swapped.
    for (const Node* p = _parent; p; p = p->_parent) t = t.then(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's coordinates, and for a turned node it is larger than the node
    // itself.
    return getNodeToParentTransform().applyToRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Action* Node::runAction(Action* action) {
    if (!action || !_actionManager) return action;
    // An action given to a node that is not running starts paused; onEnter resumes it.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

// Running actions stay with the old manager's clean-up; the node starts afresh on the new one.
void Node::setActionManager(ActionManager* manager) {
    if (manager == _actionManager.get()) return;
    // Must run before the switch, while _actionManager still points at the manager that holds the
    // actions.
    stopAllActions();
    _actionManager = manager;
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback captures the bare pointer, so it relies on the destructor to unschedule it.
    if (_scheduler) _scheduler->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (_scheduler) _scheduler->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    if (_scheduler) _scheduler->schedule(selector, this, interval, repeat, delay, !_running);
}

void Node::unschedule(SEL_SCHEDULE selector) {
    if (_scheduler) _scheduler->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return _scheduler && _scheduler->isScheduled(selector, this);
}

void Node::unscheduleAllCallbacks() {
    if (_scheduler) _scheduler->unscheduleAllForTarget(this);
}

// Timers, actions and event listeners are switched together, for this node alone; children are not
// touched.
void Node::setOwnWorkPaused(bool paused) {
    EventDispatcher& dispatcher = Director::getInstance().getEventDispatcher();
    if (paused) {
        if (_scheduler) _scheduler->pauseTarget(this);
        if (_actionManager) _actionManager->pauseTarget(this);
        dispatcher.pauseEventListenersForTarget(this);
    } else {
        if (_scheduler) _scheduler->resumeTarget(this);
        if (_actionManager) _actionManager->resumeTarget(this);
        dispatcher.resumeEventListenersForTarget(this);
    }
}

void Node::pause() {
    setOwnWorkPaused(true);
}

void Node::resume() {
    setOwnWorkPaused(false);
}

// A node's work is paused while it is outside a running scene, so set-up code may schedule and run
// actions before the scene starts.
void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their callbacks is entered at
    // once by addChild.
    _running = true;
    setOwnWorkPaused(false);
    for (auto& child : snapshot(_children)) {
        // Skips a child that an earlier callback took away, or that was entered already, so none
        // is entered twice.
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onExit() {
    // The reverse of onEnter: the children leave first, and this node counts as running until they
    // are done.
    for (auto& child : snapshot(_children)) {
        if (child->_parent == this && child->_running) child->onExit();
    }
    setOwnWorkPaused(true);
    _running = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    // Goes through the whole subtree but leaves it linked; removing nodes is up to the caller.
    for (auto& child : snapshot(_children)) child->cleanup();
}

DrawState Node::displayedState(const DrawState& parentState) const {
    DrawState state;
    // Each channel is a product scaled back by 255 and rounded down: 200 under a parent's 128
    // gives 25600 / 255 = 100.
    state.color = Color3B(static_cast<uint8_t>(_color.r * parentState.color.r / 255),
                          static_cast<uint8_t>(_color.g * parentState.color.g / 255),
                          static_cast<uint8_t>(_color.b * parentState.color.b / 255));
    state.opacity = static_cast<uint8_t>(_opacity * parentState.opacity / 255);
    return state;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState) {
    if (!_visible) return;
    sortChildrenIfNeeded();
    const AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    const DrawState state = displayedState(parentState);
    // Without cascading, the children get the default state in place of this node's colour or
    // opacity.
    DrawState inherited;
    if (_cascadeColor) inherited.color = state.color;
    if (_cascadeOpacity) inherited.opacity = state.opacity;

    // Drawing never changes the tree; the size is read again anyway so a faulty draw cannot overrun.
    std::size_t i = 0;
    // Children with a negative z-order are drawn before the node and so lie behind it. One pass is
    // enough because the list is sorted, and the second loop goes on from the same index.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, toWorld, inherited);
    }
    draw(renderer, toWorld, state);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, toWorld, inherited);
}

void Node::draw(Renderer&, const AffineTransform&, const DrawState&) {}

}  // namespace eng
