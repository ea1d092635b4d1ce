/*
 * Keeps a list of named callbacks with their owners and runs the matching ones, in the order they
 * were added, when a name is posted. Entries are shared pointers, so post() can walk a copy of the
 * list while callbacks change the real one.
 */
#include "engine/notification.h"

#include <algorithm>

namespace engine {

void NotificationCenter::addObserver(Node* owner, const std::string& name, Callback callback) {
    if (!callback) return;
    m_observers.push_back(std::make_shared<Observer>(Observer{owner, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(Node* owner, const std::string& name) {
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer>& o) {
        if (o->owner != owner || o->name != name) return false;
        // The copy that post() is walking still holds this entry, so the flag is what stops a
        // callback whose owner was removed during that same post.
        o->removed = true;
        return true;
    });
}

void NotificationCenter::removeAllObservers(const Node* owner) {
    if (m_observers.empty()) return;
    std::erase_if(m_observers, [&](const std::shared_ptr<Observer>& o) {
        if (o->owner != owner) return false;
        o->removed = true;
        return true;
    });
}

void NotificationCenter::post(const std::string& name, Ref* object) {
    // Observers may add or drop observers, or free their owner, while we go through them.
    const auto snapshot = m_observers;
    for (const auto& o : snapshot)
        if (!o->removed && o->name == name) o->callback(object);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return std::size_t(std::count_if(m_observers.begin(), m_observers.end(),
                                     [&](const std::shared_ptr<Observer>& o) { return o->name == name; }));
}

} // namespace engine
