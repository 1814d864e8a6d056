#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eng/base/Ref.h"
#include "eng/math/Math.h"
#include "eng/schedule/Selector.h"

namespace eng {

class Action;
class ActionManager;
class Scheduler;
class Renderer;
class Scene;

// What a parent passes down when drawing: the colour and opacity its children inherit
// when they cascade.
struct DrawState {
    Color3B color;
    uint8_t opacity = 255;
};

// Texture pixels per point of a node's own space where its texture is spread thinnest (0 when the
// node draws no texture), the density of the set the texture came from, and whether it is text.
struct TextureCoverage {
    float texelsPerPoint = 0;
    float density = 1;
    bool text = false;
};

// A node of the scene graph. Positions are in the parent's coordinates (design points, y up);
// rotation is in degrees, positive clockwise. Children are kept sorted by z-order, equal z-orders
// in insertion order.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // Hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    Scene* getScene() const;
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    int getLocalZOrder() const { return _localZOrder; }
    void setLocalZOrder(int z);
    // Gives a child of this node the z-order and puts it after every sibling of that z-order,
    // as if it had just been added.
    void reorderChild(Node* child, int localZOrder);
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    // Geometry
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    float getScale() const { return _scaleX; }
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // Parent-space transform: anchor, scale, rotation (clockwise), then position.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's coordinates.
    virtual Rect getBoundingBox() const;

    // Colour tint and opacity. With cascading on, children draw with the product of theirs and ours.
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    void setCascadeColorEnabled(bool on) { _cascadeColor = on; }
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }

    // Actions (on the node's action manager: the director's unless set otherwise)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    void setActionManager(ActionManager* manager);
    ActionManager* getActionManager() const { return _actionManager.get(); }

    // Scheduling (on the director's scheduler)
    Scheduler* getScheduler() const { return _scheduler.get(); }
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // repeat: how many more times after the first call (kRepeatForever for no end).
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0.0f); }
    void scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void unscheduleAllCallbacks();

    // Pausing: actions, schedules and event listeners of this node (not its children).
    virtual void pause();
    virtual void resume();

    // Life in a running scene
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Drawing: visit() walks the subtree (children below z 0, the node, the rest); draw() paints
    // this node alone with its node-to-world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, const DrawState& parentState);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state);
    DrawState displayedState(const DrawState& parentState) const;
    // How finely the node's own texture covers it, for telling how much it is magnified on screen.
    virtual TextureCoverage textureCoverage() const { return {}; }

protected:
    Node();
    void sortChildrenIfNeeded();
    // Pauses or resumes what this node itself has on its scheduler, action manager and dispatcher.
    void setOwnWorkPaused(bool paused);

    std::vector<Node*> _children;  // retained
    Node* _parent = nullptr;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    bool _childrenDirty = false;
    int _tag = -1;
    std::string _name;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _rotation = 0;
    bool _visible = true;
    Color3B _color;
    uint8_t _opacity = 255;
    bool _cascadeColor = false, _cascadeOpacity = false;
    bool _running = false;

    RefPtr<ActionManager> _actionManager;
    RefPtr<Scheduler> _scheduler;
};

}  // namespace eng
