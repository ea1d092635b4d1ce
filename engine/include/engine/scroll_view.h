#pragma once

#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

enum class ScrollDirection { Horizontal, Vertical, Both };

/// A clipping window onto a larger content node that the finger drags. The view's
/// bottom-left corner sits at its position; its own space runs over (0, 0)–viewSize.
/// Scrolled nodes go into getContainer() (addChild on the view puts them there), whose position in the view is the
/// content offset, kept between minContainerOffset() and maxContainerOffset(). Touches: a targeted handler at priority
/// 0 that does not swallow, so items inside (a touch-down menu) still get the touch.
class ScrollView : public Node, public TouchHandler {
public:
    /// Touch priority of every scroll view.
    static constexpr int kHandlerPriority = 0;

    /// A view of `viewSize` points; `container` (a new empty node when null) becomes the content.
    static RefPtr<ScrollView> create(Size viewSize, RefPtr<Node> container = nullptr);
    ScrollView();
    ~ScrollView() override;

    /// The scrolled content node (owned by the view).
    Node* getContainer() const { return m_container.get(); }
    /// Adding to the view adds to its content: what is put in a scroll view scrolls.
    Node* addChild(RefPtr<Node> child, int zOrder = 0, int tag = kInvalidTag) {
        return m_container->addChild(std::move(child), zOrder, tag);
    }
    template <class T>
    T* addChild(const RefPtr<T>& child, int zOrder = 0, int tag = kInvalidTag) {
        return static_cast<T*>(addChild(RefPtr<Node>(child), zOrder, tag));
    }
    /// Size of the visible window, in the view's own points.
    void setViewSize(Size size);
    Size getViewSize() const { return m_viewSize; }
    /// Size of the content, in the container's own points (the container's content size).
    void setContentSize(Size size) override;
    Size getContentSize() const;
    void setDirection(ScrollDirection d) { m_direction = d; }
    ScrollDirection getDirection() const { return m_direction; }

    /// Moves the content to `offset` (clamped to the bounds); animated glides there in 0.15 s.
    void setContentOffset(Point offset, bool animated = false);
    Point getContentOffset() const;
    /// Lowest offset: the far end of the content in view.
    Point minContainerOffset() const;
    /// Highest offset: the content's bottom-left corner at the view's.
    Point maxContainerOffset() const;
    /// True while a finger drags the content.
    bool isDragging() const { return m_dragging; }
    /// True while the content glides after a release or an animated offset.
    bool isMoving() const { return m_gliding || m_animating; }
    /// Points per second of the glide now under way, in the view's space.
    Point getScrollVelocity() const { return m_velocity; }
    /// Off: the view ignores touches (its content still takes them).
    void setTouchEnabled(bool on) { m_touchEnabled = on; }
    bool isTouchEnabled() const { return m_touchEnabled; }

    /// Advances the glide after a release by `dt` seconds (the frame does this while running).
    void update(float dt);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    Node* touchOwner() override { return this; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) override;

protected:
    void attachToRunningScene() override;
    void detachFromRunningScene() override;

private:
    Point clamp(Point offset) const;
    Point along(Point delta) const; // the part of a movement the direction allows

    RefPtr<Node> m_container;
    Size m_viewSize;
    ScrollDirection m_direction = ScrollDirection::Both;
    bool m_touchEnabled = true;
    bool m_registered = false;

    Touch* m_touch = nullptr;
    bool m_dragging = false;
    Point m_dragDelta; // movement since the last frame
    Point m_velocity;
    bool m_gliding = false;
    bool m_animating = false;
    Point m_animFrom, m_animTo;
    float m_animTime = 0;
};

} // namespace engine
