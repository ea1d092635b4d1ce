/*
 * Shows a container node through a clipped rectangle and moves it by drag, glide or timed slide.
 * Touch handlers move the container at once and add up the finger's travel; update() turns that
 * travel into a velocity, which a release hands to the glide. Each frame serves a held touch
 * first, then a slide, then a glide. Every position set here is clamped, so the content never
 * scrolls past its edges.
 */
#include "engine/scroll_view.h"

#include "engine/director.h"
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A glide keeps this share of its speed after one second: a fling of 600 points per second
// travels about 190 points and settles within a second or so.
constexpr float kGlideRetentionPerSecond = 0.04f;
// Below this speed (points per second) a release or a glide stops.
constexpr float kStopSpeed = 12.0f;
constexpr float kAnimatedOffsetSeconds = 0.15f;

} // namespace

ScrollView::ScrollView() : m_container(Node::create()) {
    setIgnoreAnchorPointForPosition(true);
    Node::addChild(m_container);
}

ScrollView::~ScrollView() {
    if (m_registered) Director::instance().getTouchDispatcher().removeTargetedHandler(this);
}

RefPtr<ScrollView> ScrollView::create(Size viewSize, RefPtr<Node> container) {
    auto view = makeRef<ScrollView>();
    if (container) {
        // The constructor's container has to leave first, or it would stay a child beside the new
        // one.
        view->removeChild(view->m_container.get());
        view->m_container = container;
        view->Node::addChild(container);
    }
    view->setViewSize(viewSize);
    return view;
}

void ScrollView::setViewSize(Size size) {
    m_viewSize = size;
    Node::setContentSize(size);
    // A new size moves the bounds, so the current offset is clamped again; this also ends a slide
    // or glide.
    setContentOffset(getContentOffset());
}

void ScrollView::setContentSize(Size size) {
    m_container->setContentSize(size);
    setContentOffset(getContentOffset());
}

Size ScrollView::getContentSize() const { return m_container->getContentSize(); }

Point ScrollView::getContentOffset() const { return m_container->getPosition(); }

Point ScrollView::maxContainerOffset() const { return {0, 0}; }

// Offsets run from negative to zero: a 300-wide view over 1000-wide content at scale 1 allows -700
// to 0. Content smaller than the view gives 0 for both bounds, which pins it and keeps
// std::clamp's low bound from exceeding its high one.
Point ScrollView::minContainerOffset() const {
    const Size c = m_container->getContentSize();
    return {std::min(0.0f, m_viewSize.width - c.width * m_container->getScaleX()),
            std::min(0.0f, m_viewSize.height - c.height * m_container->getScaleY())};
}

Point ScrollView::clamp(Point offset) const {
    const Point lo = minContainerOffset(), hi = maxContainerOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

Point ScrollView::along(Point d) const {
    switch (m_direction) {
    case ScrollDirection::Horizontal: return {d.x, 0};
    case ScrollDirection::Vertical: return {0, d.y};
    case ScrollDirection::Both: break;
    }
    return d;
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    m_gliding = false;
    m_velocity = {};
    const Point target = clamp(offset);
    if (animated) {
        m_animating = true;
        m_animFrom = getContentOffset();
        m_animTo = target;
        // Only the end points are stored; update() does the moving.
        m_animTime = 0;
        return;
    }
    m_animating = false;
    m_container->setPosition(target);
}

void ScrollView::attachToRunningScene() {
    Node::attachToRunningScene();
    Director::instance().getTouchDispatcher().addTargetedHandler(this, kHandlerPriority, false);
    m_registered = true;
    schedule([this](float dt) { update(dt); }, 0, "scroll");
}

void ScrollView::detachFromRunningScene() {
    Director::instance().getTouchDispatcher().removeTargetedHandler(this);
    m_registered = false;
    // A leftover touch would make onTouchBegan refuse every later one.
    m_touch = nullptr;
    m_dragging = false;
    Node::detachFromRunningScene();
}

// One finger scrolls at a time: others are refused while m_touch is set. Accepting a touch also
// stops a slide or glide where it stands.
bool ScrollView::onTouchBegan(Touch* touch) {
    if (!m_touchEnabled || m_touch || !isRunning() || !isVisibleInTree()) return false;
    const Point p = convertTouchToNodeSpace(*touch);
    if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(p)) return false;
    m_touch = touch;
    m_dragging = false;
    m_gliding = false;
    m_animating = false;
    m_velocity = {};
    m_dragDelta = {};
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (touch != m_touch) return;
    // Both points are converted to this node's space, so the content follows the finger even when
    // the view is scaled.
    const Point delta =
        along(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    if (delta == Point()) return;
    m_dragging = true;
    // Several moves may arrive within one frame, so they are summed until update() reads them.
    m_dragDelta += delta;
    m_container->setPosition(clamp(getContentOffset() + delta));
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (touch != m_touch) return;
    m_touch = nullptr;
    m_dragging = false;
    m_dragDelta = {};
    // The velocity dates from the last update(), so a touch that begins and ends between two
    // updates never glides.
    m_gliding = m_velocity.length() >= kStopSpeed;
    if (!m_gliding) m_velocity = {};
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (touch != m_touch) return;
    m_touch = nullptr;
    m_dragging = false;
    m_dragDelta = {};
    m_velocity = {};
    m_gliding = false;
}

void ScrollView::update(float dt) {
    // Written this way it also rejects NaN, and it guards the division below.
    if (!(dt > 0)) return;
    if (m_touch) {
        // Speed of the finger over the last frames, smoothed so one jittery frame does not fling.
        const Point now = m_dragDelta * (1.0f / dt);
        // A steady 600 points per second reads as 300, 450, then 525 over three frames. A finger
        // held still halves the value each frame, so pausing before release weakens the fling.
        m_velocity = m_velocity * 0.5f + now * 0.5f;
        m_dragDelta = {};
        return;
    }
    if (m_animating) {
        m_animTime += dt;
        const float t = std::min(1.0f, m_animTime / kAnimatedOffsetSeconds);
        // Fast at first, then slowing: at half the time, 1 - 0.25 = 0.75 of the way is covered.
        const float eased = 1 - (1 - t) * (1 - t);
        m_container->setPosition(clamp(m_animFrom + (m_animTo - m_animFrom) * eased));
        if (t >= 1) m_animating = false;
        return;
    }
    if (!m_gliding) return;
    const Point before = getContentOffset();
    const Point free = before + m_velocity * dt;
    const Point after = clamp(free);
    m_container->setPosition(after);
    // Meeting a bound stops that axis.
    if (after.x != free.x) m_velocity.x = 0;
    if (after.y != free.y) m_velocity.y = 0;
    // The power makes the decay independent of frame rate: two steps of half a second keep 0.2
    // each, together the same 0.04 as one full second.
    m_velocity = m_velocity * std::pow(kGlideRetentionPerSecond, dt);
    if (m_velocity.length() < kStopSpeed) {
        m_velocity = {};
        m_gliding = false;
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (!isVisible()) return;
    const AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    // The clip needs this node's own transform applied, while Node::visit is still given the
    // parent's.
    renderer.pushClip(toWorld.apply(Rect(0, 0, m_viewSize.width, m_viewSize.height)));
    Node::visit(renderer, parentToWorld, parentOpacity);
    renderer.popClip();
}

} // namespace engine
