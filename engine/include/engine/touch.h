#pragma once

#include "engine/geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Layer;
class Node;

/// One finger on the screen. Locations are window points (y up).
class Touch {
public:
    Touch(int id, Point location) : m_id(id), m_location(location), m_previous(location), m_start(location) {}
    /// The platform's id of the finger.
    int getId() const { return m_id; }
    /// Where the finger is now.
    Point getLocation() const { return m_location; }
    /// Where it was at the previous event.
    Point getPreviousLocation() const { return m_previous; }
    /// Where it landed.
    Point getStartLocation() const { return m_start; }
    /// Moves the finger (the director does this).
    void moveTo(Point location) {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Point m_location;
    Point m_previous;
    Point m_start;
};

/// A handler that takes touches one at a time and may claim them on began.
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    /// Return true to claim the touch: then this handler alone of the claimers gets its rest.
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch* /*touch*/) {}
    virtual void onTouchEnded(Touch* /*touch*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/) {}
    /// The node this handler belongs to: touches begin for it only while that node is
    /// running and visible with its ancestors. Null for handlers without a node.
    virtual Node* touchOwner() { return nullptr; }
};

/// Phases of a touch.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

/// Hands touches to targeted handlers by ascending priority (ties: the latest registration first),
/// then the rest to the touch-enabled layers of the running scene as a set.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    /// Registers a one-at-a-time handler (not owned). Registering again updates it.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches);
    /// Unregisters a one-at-a-time handler and forgets its claims.
    void removeTargetedHandler(TouchHandler* handler);
    /// Changes a registered handler's priority.
    void setPriority(TouchHandler* handler, int priority);
    /// Registers a layer for touch sets (not owned).
    void addStandardHandler(Layer* layer);
    /// Unregisters a layer for touch sets.
    void removeStandardHandler(Layer* layer);
    /// True when the layer is registered for touch sets.
    bool hasStandardHandler(const Layer* layer) const;
    /// Drops every registration.
    void clear();

    /// Delivers one phase of a set of touches; layers are taken from `scene` in tree order.
    void dispatch(TouchPhase phase, const std::vector<Touch*>& touches, Node* scene);

private:
    void sortHandlers();
    struct Entry;
    std::vector<std::shared_ptr<Entry>> m_targeted;
    std::vector<Layer*> m_standard;
    std::uint64_t m_sequence = 0;
};

} // namespace engine
