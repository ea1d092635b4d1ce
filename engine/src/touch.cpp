/*
 * Routes touches first to targeted handlers in priority order and then to registered layers in
 * tree order. A targeted handler claims a touch by returning true from onTouchBegan, and only then
 * receives that touch's later phases. If it swallows, the claimed touch goes no further in any
 * phase. Callbacks may add or remove handlers and layers, so dispatch works on copies and checks
 * again before each call.
 */
#include "engine/touch.h"

#include "engine/layer.h"

#include <algorithm>
#include <set>

namespace engine {

// One targeted registration. It is held by shared_ptr so that an entry removed during a dispatch
// outlives the removal; the handler itself is a raw pointer and must be removed before it is
// destroyed.
struct TouchDispatcher::Entry {
    TouchHandler* handler;
    int priority;
    bool swallows;
    std::uint64_t sequence;
    // Ids of the touches this handler accepted and that have not yet ended or been cancelled.
    std::set<int> claimed;
    // Tells a dispatch already under way, which holds its own copy of the list, to stop calling
    // this handler.
    bool removed = false;
};

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallowsTouches) {
    if (!handler) return;
    for (auto& e : m_targeted) {
        if (e->handler == handler) {
            // Registering again updates the existing entry, keeping its sequence and claimed
            // touches, so its place among equal priorities does not change.
            e->swallows = swallowsTouches;
            setPriority(handler, priority);
            return;
        }
    }
    m_targeted.push_back(std::make_shared<Entry>(Entry{handler, priority, swallowsTouches, ++m_sequence, {}}));
    sortHandlers();
}

void TouchDispatcher::removeTargetedHandler(TouchHandler* handler) {
    std::erase_if(m_targeted, [&](const std::shared_ptr<Entry>& e) {
        if (e->handler != handler) return false;
        e->removed = true;
        return true;
    });
}

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    for (auto& e : m_targeted)
        if (e->handler == handler) e->priority = priority;
    sortHandlers();
}

void TouchDispatcher::sortHandlers() {
    // Among equal priorities the latest registration goes first: what joined the screen
    // last sits on top (a pop-up's buttons before the backdrop behind them).
    std::sort(m_targeted.begin(), m_targeted.end(), [](const auto& a, const auto& b) {
        // Lower priority numbers go first: -1 comes before 0, and of two entries at 0, sequence 5
        // comes before sequence 3. Sequences are unique, so the order is fully determined.
        return a->priority != b->priority ? a->priority < b->priority : a->sequence > b->sequence;
    });
}

void TouchDispatcher::addStandardHandler(Layer* layer) {
    if (layer && !hasStandardHandler(layer)) m_standard.push_back(layer);
}

void TouchDispatcher::removeStandardHandler(Layer* layer) { std::erase(m_standard, layer); }

bool TouchDispatcher::hasStandardHandler(const Layer* layer) const {
    return std::find(m_standard.begin(), m_standard.end(), layer) != m_standard.end();
}

void TouchDispatcher::clear() {
    // Marked before the list is emptied, for the same reason as in removeTargetedHandler: a
    // running dispatch still holds these entries.
    for (auto& e : m_targeted) e->removed = true;
    m_targeted.clear();
    m_standard.clear();
}

namespace {

// Registered layers in tree order, skipping hidden subtrees.
void collectLayers(Node* node, const TouchDispatcher& dispatcher, std::vector<RefPtr<Layer>>& out) {
    // Stopping here also leaves out visible children of a hidden node.
    if (!node->isVisible()) return;
    if (auto* layer = dynamic_cast<Layer*>(node); layer && dispatcher.hasStandardHandler(layer))
        out.emplace_back(layer);
    for (const auto& child : node->getChildren()) collectLayers(child.get(), dispatcher, out);
}

bool takesTouches(Node* node) { return node->isRunning() && node->isVisibleInTree(); }

} // namespace

void TouchDispatcher::dispatch(TouchPhase phase, const std::vector<Touch*>& touches, Node* scene) {
    std::vector<Touch*> remaining = touches;
    // The copy fixes both members and order for this event, so a handler added by a callback first
    // takes part in the next dispatch.
    const auto handlers = m_targeted; // handlers may come and go from their callbacks
    for (const auto& entry : handlers) {
        for (auto it = remaining.begin(); it != remaining.end() && !entry->removed;) {
            Touch* touch = *it;
            bool claimed = false;
            if (phase == TouchPhase::Began) {
                Node* owner = entry->handler->touchOwner();
                // A handler without an owner node is always asked. The owner is tested only on
                // Began, so a claimed touch still gets its later phases if the owner is hidden
                // meanwhile.
                if (!owner || takesTouches(owner)) {
                    // Holds the owner during the callback, which may take it out of the scene and
                    // release the last other reference.
                    RefPtr<Node> keep(owner);
                    if (entry->handler->onTouchBegan(touch)) {
                        claimed = true;
                        if (!entry->removed) entry->claimed.insert(touch->getId());
                    }
                }
            } else if (entry->claimed.count(touch->getId())) {
                claimed = true;
                Node* owner = entry->handler->touchOwner();
                RefPtr<Node> keep(owner);
                if (phase == TouchPhase::Moved) {
                    entry->handler->onTouchMoved(touch);
                } else {
                    // The claim is dropped before the callback, since the touch is over whatever
                    // the handler does there.
                    entry->claimed.erase(touch->getId());
                    if (phase == TouchPhase::Ended)
                        entry->handler->onTouchEnded(touch);
                    else
                        entry->handler->onTouchCancelled(touch);
                }
            }
            // A touch claimed without swallowing stays in the list, so later handlers and the
            // layers see it too.
            if (claimed && entry->swallows)
                it = remaining.erase(it);
            else
                ++it;
        }
        if (remaining.empty()) return;
    }

    if (!scene || m_standard.empty()) return;
    std::vector<RefPtr<Layer>> layers;
    collectLayers(scene, *this, layers);
    for (const auto& layer : layers) {
        // Checked again for each layer because an earlier layer's callback may have unregistered,
        // hidden or detached this one.
        if (!hasStandardHandler(layer.get()) || !takesTouches(layer.get())) continue;
        switch (phase) {
        case TouchPhase::Began: layer->onTouchesBegan(remaining); break;
        case TouchPhase::Moved: layer->onTouchesMoved(remaining); break;
        case TouchPhase::Ended: layer->onTouchesEnded(remaining); break;
        case TouchPhase::Cancelled: layer->onTouchesCancelled(remaining); break;
        }
    }
}

} // namespace engine
