#pragma once

#include "engine/action.h"
#include "engine/geometry.h"
#include "engine/ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;
class Touch;
struct NodeTimer;

/// A node of the scene graph. Parents own their children; raw pointers (the game's
/// members and globals) do not own. Positions are in the parent's space, in points, y up;
/// rotation in degrees, positive clockwise; opacity 0–255.
class Node : public Ref {
public:
    /// Marks nodes with no tag.
    static constexpr int kInvalidTag = -1;

    /// An empty node of zero size.
    static RefPtr<Node> create();
    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- Placement -------------------------------------------------------------------

    /// Position in the parent's space: of the anchor point, or of the bottom-left corner
    /// when the anchor is ignored for position (layers, scenes, menus).
    void setPosition(Point position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    Point getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    /// Anchor as a fraction of the content size: the pivot of scale and rotation.
    void setAnchorPoint(Point anchor);
    Point getAnchorPoint() const { return m_anchor; }
    /// The anchor in points inside the content rectangle.
    Point getAnchorPointInPoints() const;
    /// Size of the content rectangle in the node's own space.
    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_contentSize; }
    /// When on, the position places the bottom-left corner and the anchor is only a pivot.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    /// Sets both scale factors.
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    /// The x scale (the uniform scale when both are equal).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    /// Rotation in degrees, positive clockwise.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    // --- Appearance ------------------------------------------------------------------

    /// Own opacity, 0–255.
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    std::uint8_t getOpacity() const { return m_opacity; }
    /// Opacity as drawn: own × parent's displayed / 255 when the parent cascades, else own.
    std::uint8_t getDisplayedOpacity() const;
    /// When on, this node's displayed opacity multiplies its children's.
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    /// Tint colour (sprites multiply their picture by it; colour layers fill with it).
    virtual void setColor(Color3B color) { m_color = color; }
    Color3B getColor() const { return m_color; }
    /// Invisible nodes hide their whole subtree and take no touches.
    void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    /// True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // --- Tree ------------------------------------------------------------------------

    /// Adds a child drawn in (z-order, insertion order); returns it (not owning).
    Node* addChild(RefPtr<Node> child, int zOrder = 0, int tag = kInvalidTag);
    /// Typed form of addChild.
    template <class T>
    T* addChild(const RefPtr<T>& child, int zOrder = 0, int tag = kInvalidTag) {
        return static_cast<T*>(addChild(RefPtr<Node>(child), zOrder, tag));
    }
    /// Detaches a child; with cleanup its actions and timers are dropped too.
    void removeChild(Node* child, bool cleanup = true);
    /// Detaches the first child with `tag`.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Detaches this node from its parent (which may free it).
    void removeFromParent(bool cleanup = true);
    /// The first child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    /// Children in drawing order.
    const std::vector<RefPtr<Node>>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    /// Local z-order among siblings (negative draws before the parent).
    int getZOrder() const { return m_zOrder; }
    /// Changes the z-order; the node then goes after its siblings of the same z-order.
    void setZOrder(int zOrder);
    /// Changes a child's z-order.
    void reorderChild(Node* child, int zOrder);
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // --- Running ---------------------------------------------------------------------

    /// True while part of the running scene (or of either scene of a running transition).
    bool isRunning() const { return m_running; }
    /// Called when this node joins the running scene (before its children do).
    virtual void onEnter() {}
    /// Called when this node leaves the running scene (before its children do).
    virtual void onExit() {}

    // --- Transforms ------------------------------------------------------------------

    /// Maps the node's own space into the parent's space.
    const AffineTransform& nodeToParentTransform() const;
    /// Maps the node's own space into window points.
    AffineTransform nodeToWorldTransform() const;
    /// Maps window points into the node's own space.
    AffineTransform worldToNodeTransform() const;
    /// The axis-aligned box, in the parent's space, of the content rectangle.
    Rect boundingBox() const;
    /// A window point in the node's own space.
    Point convertToNodeSpace(Point worldPoint) const;
    /// A point of the node's own space in window points.
    Point convertToWorldSpace(Point nodePoint) const;
    /// A touch location in the node's own space.
    Point convertTouchToNodeSpace(const Touch& touch) const;

    // --- Actions ---------------------------------------------------------------------

    /// Starts an action on this node; returns it (not owning). It advances from the node's
    /// next update pass in the running scene.
    Action* runAction(RefPtr<Action> action);
    /// Stops and drops every action of this node.
    void stopAllActions();
    /// Stops one action.
    void stopAction(Action* action);
    /// Stops the first action with `tag`.
    void stopActionByTag(int tag);
    /// The first running action with `tag`, or null.
    Action* getActionByTag(int tag) const;
    /// Actions started and not yet ended or stopped.
    std::size_t getNumberOfRunningActions() const;

    // --- Timers ----------------------------------------------------------------------

    /// Calls `fn` once, on the first update pass at which `delay` seconds have passed
    /// since its first pass (delay 0: the next frame). A pending `key` keeps its due time.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void scheduleOnce(std::function<void()> fn, float delay, const std::string& key);
    /// Calls `fn(elapsed)` every `interval` seconds (0: every frame), at most once a frame,
    /// carrying the remainder. A pending `key` keeps its due time.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    /// Cancels the timer with `key`, if any.
    void unschedule(const std::string& key);
    /// Cancels every timer of this node.
    void unscheduleAll();
    /// True while a timer with `key` is pending.
    bool isScheduled(const std::string& key) const;
    /// Holds this node's actions and timers (not its children's) until resumed.
    void pauseSchedulerAndActions() { m_paused = true; }
    void resumeSchedulerAndActions() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    /// Stops actions and drops timers (done on removal with cleanup).
    void cleanup();

    // --- Drawing ---------------------------------------------------------------------

    /// Draws this node and its subtree. `parentToWorld` maps the parent's space to window points.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity);

protected:
    /// Draws this node alone with its world transform and displayed opacity.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity);
    /// The nodes the frame walk visits under this one, in order (the children by default).
    virtual void collectUpdateChildren(std::vector<RefPtr<Node>>& out) const;
    /// Engine housekeeping on joining the running scene (touch registration); subclasses
    /// that override it call the base.
    virtual void attachToRunningScene() {}
    /// Engine housekeeping on leaving the running scene; subclasses that override it call the base.
    virtual void detachFromRunningScene();
    /// Visits the children in order (negative z before this node's own draw).
    void visitChildren(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity, bool negative);

private:
    // The frame's walk and the scene changes drive these.
    friend class Director;
    friend class TransitionScene;

    /// Advances this node's actions, then its timers, by `dt` (its first pass adds no time).
    void updateActionsAndTimers(double dt);
    /// Joins the running scene: sets running, calls onEnter, then does the same for the subtree.
    void enterTree();
    /// Leaves the running scene: calls onExit, drops observers, then the subtree.
    void exitTree();
    /// cleanup() for this node and its whole subtree.
    void cleanupSubtree();
    void insertChild(RefPtr<Node> child, int zOrder);
    void runTimers(double dt);
    void compactActions();
    void compactTimers();

    Point m_position;
    Point m_anchor;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    bool m_ignoreAnchor = false;
    mutable bool m_transformDirty = true;
    mutable AffineTransform m_transform;

    std::uint8_t m_opacity = 255;
    bool m_cascadeOpacity = false;
    Color3B m_color;
    bool m_visible = true;

    Node* m_parent = nullptr;
    std::vector<RefPtr<Node>> m_children;
    int m_zOrder = 0;
    std::uint64_t m_arrival = 0;
    int m_tag = kInvalidTag;
    bool m_running = false;
    bool m_paused = false;

    struct RunningAction {
        RefPtr<Action> action;
        bool started = false;
    };
    std::vector<RunningAction> m_actions;
    int m_actionLoopDepth = 0;
    bool m_actionsDirty = false;

    std::vector<std::shared_ptr<NodeTimer>> m_timers;
    int m_timerLoopDepth = 0;
    bool m_timersDirty = false;
};

} // namespace engine
