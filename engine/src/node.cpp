/*
 * The scene tree: nodes with a placement, children sorted by z-order, running actions and timers.
 * addChild and removeChild take subtrees in and out of the running scene, updateActionsAndTimers
 * advances a node's actions and then its timers, and visit draws the subtree from back to front.
 * Callbacks may change these lists while they are being walked, so the tree hooks walk copies, and
 * the update loops go by index while removed actions and timers are only marked. Compaction erases
 * the marked entries once no update loop of that kind is active.
 */
#include "engine/node.h"

#include "engine/director.h"
#include "engine/renderer.h"
#include "engine/touch.h"

#include <algorithm>

namespace engine {

// One scheduled function. An interval of 0 on a repeating timer means every pass; dead entries
// stay in the list until compaction.
struct NodeTimer {
    std::string key;
    std::function<void(float)> fn;
    double interval = 0;
    double elapsed = 0;
    bool once = false;
    bool started = false;
    bool dead = false;
};

namespace {
std::uint64_t g_arrival = 0;
} // namespace

RefPtr<Node> Node::create() { return makeRef<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children held by other owners outlive this node and must not keep a pointer to it.
    for (auto& child : m_children) child->m_parent = nullptr;
    Director::instance().getNotificationCenter().removeAllObservers(this);
}

// --- Placement -----------------------------------------------------------------------

void Node::setPosition(Point position) {
    m_position = position;
    m_transformDirty = true;
}

void Node::setAnchorPoint(Point anchor) {
    m_anchor = anchor;
    m_transformDirty = true;
}

Point Node::getAnchorPointInPoints() const {
    return {m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height};
}

// The anchor is a fraction of the size, so a new size also moves the anchor point and makes the
// cached transform stale.
void Node::setContentSize(Size size) {
    m_contentSize = size;
    m_transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchor = ignore;
    m_transformDirty = true;
}

void Node::setScale(float scale) {
    m_scaleX = m_scaleY = scale;
    m_transformDirty = true;
}

void Node::setScaleX(float scale) {
    m_scaleX = scale;
    m_transformDirty = true;
}

void Node::setScaleY(float scale) {
    m_scaleY = scale;
    m_transformDirty = true;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_transformDirty = true;
}

// --- Appearance ----------------------------------------------------------------------

std::uint8_t Node::getDisplayedOpacity() const {
    if (!m_parent || !m_parent->m_cascadeOpacity) return m_opacity;
    // Integer arithmetic that rounds down: 128 under a parent showing 128 gives 16384 / 255 = 64.
    // visit() computes the same product from the top down.
    return std::uint8_t(unsigned(m_opacity) * m_parent->getDisplayedOpacity() / 255u);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->m_parent)
        if (!n->m_visible) return false;
    return true;
}

// --- Tree ----------------------------------------------------------------------------

void Node::insertChild(RefPtr<Node> child, int zOrder) {
    child->m_zOrder = zOrder;
    child->m_arrival = ++g_arrival;
    // upper_bound inserts after equal values, so siblings with the same z-order stay in order of
    // insertion and the newest is drawn on top. Adding z 0 to a list of 0, 0, 5 puts it at index
    // 2.
    auto at = std::upper_bound(m_children.begin(), m_children.end(), zOrder,
                               [](int z, const RefPtr<Node>& n) { return z < n->m_zOrder; });
    m_children.insert(at, std::move(child));
}

// Returns a borrowed pointer, or null if the child is null or this node itself. A child that has a
// parent is moved without cleanup, so its actions and timers survive; passing kInvalidTag leaves
// its tag as it was.
Node* Node::addChild(RefPtr<Node> child, int zOrder, int tag) {
    if (!child || child.get() == this) return nullptr;
    if (child->m_parent) child->removeFromParent(false);
    Node* raw = child.get();
    if (tag != kInvalidTag) raw->m_tag = tag;
    raw->m_parent = this;
    raw->m_transformDirty = true;
    insertChild(std::move(child), zOrder);
    // Comes after the insertion, so the enter hooks already see the child in its place in the
    // tree.
    if (m_running && !raw->m_running) raw->enterTree();
    return raw;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->m_parent != this) return;
    RefPtr<Node> keep(child); // the child may have no other owner
    // The exit hooks run while the child is still linked, so they can reach its parent; unlinking
    // comes last.
    if (child->m_running) child->exitTree();
    // Without cleanup the actions and timers stay on the node and are still there if it is added
    // again.
    if (cleanupChild) child->cleanupSubtree();
    // exitTree may have run callbacks that already detached it.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
    child->m_parent = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanupChild) { removeChild(getChildByTag(tag), cleanupChild); }

void Node::removeFromParent(bool cleanupSelf) {
    if (m_parent) m_parent->removeChild(this, cleanupSelf);
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : m_children)
        if (child->m_tag == tag) return child.get();
    return nullptr;
}

void Node::setZOrder(int zOrder) {
    if (m_parent)
        m_parent->reorderChild(this, zOrder);
    else
        m_zOrder = zOrder;
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    RefPtr<Node> keep = std::move(*it);
    m_children.erase(it);
    // Inserting afresh moves the child above siblings of equal z-order, even when its own value is
    // unchanged. It keeps its parent and running state, and no enter or exit hooks fire.
    insertChild(std::move(keep), zOrder);
}

// --- Running -------------------------------------------------------------------------

void Node::enterTree() {
    if (m_running) return;
    // Set before the hooks, so a child added in onEnter enters at once through addChild; the loop
    // below then reaches it again and the check at the top turns it away.
    m_running = true;
    attachToRunningScene();
    onEnter();
    std::vector<RefPtr<Node>> children = m_children;
    // The copy keeps the children alive. A hook may remove a sibling or take this node out of the
    // scene, and the test skips whatever no longer belongs here.
    for (auto& child : children)
        if (child->m_parent == this && m_running) child->enterTree();
}

// The node's own hooks run before its children's, and m_running stays true until the whole subtree
// has left.
void Node::exitTree() {
    if (!m_running) return;
    onExit();
    detachFromRunningScene();
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& child : children)
        if (child->m_parent == this) child->exitTree();
    m_running = false;
}

// Observers do not survive leaving the scene, so a node that needs them must add them again each
// time it enters.
void Node::detachFromRunningScene() { Director::instance().getNotificationCenter().removeAllObservers(this); }

// --- Transforms ----------------------------------------------------------------------

const AffineTransform& Node::nodeToParentTransform() const {
    if (m_transformDirty) {
        const Point ap = getAnchorPointInPoints();
        // Read right to left, the product moves the anchor to the origin, scales, rotates, then
        // moves to the pivot. A 100x50 node with a centre anchor at position (200, 100) puts its
        // corner at (150, 75); with the anchor ignored the pivot is (250, 125) and the corner
        // lands on (200, 100).
        const Point pivot = m_ignoreAnchor ? m_position + ap : m_position;
        m_transform = AffineTransform::translation(pivot.x, pivot.y) * AffineTransform::rotation(m_rotation) *
                      AffineTransform::scaling(m_scaleX, m_scaleY) * AffineTransform::translation(-ap.x, -ap.y);
        m_transformDirty = false;
    }
    return m_transform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Ancestors multiply from the left because the rightmost transform acts first: node to parent,
    // then on up to the world.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

// If a scale of 0 in the chain makes the determinant zero, inverted() yields the identity and
// world points come back unchanged.
AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

Point Node::convertToNodeSpace(Point worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Point Node::convertToWorldSpace(Point nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Point Node::convertTouchToNodeSpace(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }

// --- Actions -------------------------------------------------------------------------

Action* Node::runAction(RefPtr<Action> action) {
    if (!action) return nullptr;
    if (action->getTarget()) action = action->clone(); // already running elsewhere: run a copy
    action->startWithTarget(this);
    Action* raw = action.get();
    // The false marks the action as not yet stepped; its first pass advances it by 0, whatever the
    // frame time.
    m_actions.push_back({std::move(action), false});
    return raw;
}

void Node::stopAllActions() {
    for (auto& entry : m_actions) {
        if (!entry.action) continue;
        // Moving the action out leaves an empty slot and an unchanged list length, so an update
        // loop further up the stack keeps its index.
        RefPtr<Action> action = std::move(entry.action);
        action->stop();
        m_actionsDirty = true;
    }
    compactActions();
}

void Node::stopAction(Action* action) {
    for (auto& entry : m_actions) {
        if (entry.action.get() != action) continue;
        RefPtr<Action> keep = std::move(entry.action);
        keep->stop();
        m_actionsDirty = true;
        break;
    }
    compactActions();
}

void Node::stopActionByTag(int tag) {
    if (Action* action = getActionByTag(tag)) stopAction(action);
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& entry : m_actions)
        if (entry.action && entry.action->getTag() == tag) return entry.action.get();
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    return std::size_t(
        std::count_if(m_actions.begin(), m_actions.end(), [](const RunningAction& e) { return e.action != nullptr; }));
}

void Node::compactActions() {
    // The depth is above 0 while an update pass is on the stack; erasing then would shift entries
    // under its index. That pass compacts when it ends.
    if (m_actionLoopDepth > 0 || !m_actionsDirty) return;
    std::erase_if(m_actions, [](const RunningAction& e) { return !e.action; });
    m_actionsDirty = false;
}

// --- Timers --------------------------------------------------------------------------

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // A live timer with the same key wins and the new request is dropped. Dead ones do not count,
    // so unschedule followed by a new schedule works even inside the timer's own callback.
    if (!fn || isScheduled(key)) return;
    auto timer = std::make_shared<NodeTimer>();
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = delay < 0 ? 0 : delay;
    timer->once = true;
    m_timers.push_back(std::move(timer));
}

void Node::scheduleOnce(std::function<void()> fn, float delay, const std::string& key) {
    if (!fn) return;
    scheduleOnce([f = std::move(fn)](float) { f(); }, delay, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    if (!fn || isScheduled(key)) return;
    auto timer = std::make_shared<NodeTimer>();
    timer->key = key;
    timer->fn = std::move(fn);
    timer->interval = interval < 0 ? 0 : interval;
    m_timers.push_back(std::move(timer));
}

void Node::unschedule(const std::string& key) {
    for (auto& timer : m_timers) {
        if (!timer->dead && timer->key == key) {
            timer->dead = true; // the function may be running: it is dropped only by compaction
            m_timersDirty = true;
        }
    }
    compactTimers();
}

void Node::unscheduleAll() {
    for (auto& timer : m_timers) timer->dead = true;
    m_timersDirty = !m_timers.empty();
    compactTimers();
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const std::shared_ptr<NodeTimer>& t) { return !t->dead && t->key == key; });
}

void Node::compactTimers() {
    if (m_timerLoopDepth > 0 || !m_timersDirty) return;
    std::erase_if(m_timers, [](const std::shared_ptr<NodeTimer>& t) { return t->dead; });
    m_timersDirty = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
}

void Node::cleanupSubtree() {
    cleanup();
    // Stopping actions may run code that changes the child list, so the walk uses a copy that also
    // keeps the nodes alive.
    std::vector<RefPtr<Node>> children = m_children;
    for (auto& child : children) child->cleanupSubtree();
}

// --- Frame ---------------------------------------------------------------------------

void Node::updateActionsAndTimers(double dt) {
    if (m_paused) return;
    // The loops stop only if the node leaves the scene during the pass; a node that was not
    // running to begin with is still updated.
    const bool wasRunning = m_running;
    if (!m_actions.empty()) {
        ++m_actionLoopDepth;
        // Index loop: actions started by callbacks join this pass at their start value.
        for (std::size_t i = 0; i < m_actions.size(); ++i) {
            // Own reference: the step may stop this action and empty its slot, or start others and
            // reallocate the list.
            RefPtr<Action> action = m_actions[i].action;
            if (!action) continue;
            const double step = m_actions[i].started ? dt : 0.0;
            m_actions[i].started = true;
            action->step(step);
            // The slot is checked again because a callback in step() may already have stopped the
            // action, and stop() must not run twice.
            if (action->isDone() && m_actions[i].action == action.get()) {
                m_actions[i].action.reset();
                m_actionsDirty = true;
                action->stop();
            }
            if (wasRunning && !m_running) break; // left the scene from a callback
        }
        --m_actionLoopDepth;
        compactActions();
    }
    // Skipped when an action callback changed the running state, such as by removing the node.
    if (!m_timers.empty() && m_running == wasRunning) runTimers(dt);
}

void Node::runTimers(double dt) {
    const bool wasRunning = m_running;
    ++m_timerLoopDepth;
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        std::shared_ptr<NodeTimer> timer = m_timers[i]; // alive while its function runs
        if (timer->dead) continue;
        if (!timer->started) {
            timer->started = true; // the first pass only starts the clock
            continue;
        }
        timer->elapsed += dt;
        if (timer->once) {
            // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0 in
            // double, which would otherwise delay the call by a frame.
            if (timer->elapsed < timer->interval - kTimeEpsilon) continue;
            timer->dead = true; // gone before the call, so the callback may schedule its key again
            m_timersDirty = true;
            timer->fn(float(timer->elapsed));
        } else if (timer->interval <= 0) {
            timer->fn(float(dt));
        } else {
            if (timer->elapsed < timer->interval - kTimeEpsilon) continue;
            const double elapsed = timer->elapsed;
            // Subtracting keeps the remainder, so the rhythm does not drift: with interval 1,
            // reaching 1.25 calls with 1.25 and carries 0.25 over. A timer fires at most once a
            // pass; after a jump to 3.5 the remaining 2.5 is worked off in later passes.
            timer->elapsed -= timer->interval;
            timer->fn(float(elapsed));
        }
        if (wasRunning && !m_running) break;
    }
    --m_timerLoopDepth;
    compactTimers();
}

// Hands out owning copies, so the caller can walk them while callbacks change the tree.
void Node::collectUpdateChildren(std::vector<RefPtr<Node>>& out) const {
    out.insert(out.end(), m_children.begin(), m_children.end());
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (!m_visible) return;
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    const auto opacity = std::uint8_t(unsigned(m_opacity) * parentOpacity / 255u);
    // A node that does not cascade passes 255, so its own opacity and that of its ancestors leave
    // the children undimmed.
    const std::uint8_t passed = m_cascadeOpacity ? opacity : 255;
    // Children below z 0 are drawn behind this node, those at 0 and above in front of it.
    visitChildren(renderer, toWorld, passed, true);
    draw(renderer, toWorld, opacity);
    visitChildren(renderer, toWorld, passed, false);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity, bool negative) {
    // Walks the live list, not a copy, so drawing code must not add, remove or reorder children.
    for (const auto& child : m_children) {
        if ((child->m_zOrder < 0) != negative) continue;
        child->visit(renderer, toWorld, opacity);
    }
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t) {}

} // namespace engine
