#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
class Ref;

/// Named messages to observers. Each observer belongs to a node and is dropped when that
/// node leaves the running scene or is destroyed.
class NotificationCenter {
public:
    using Callback = std::function<void(Ref* object)>;

    /// Calls `callback` whenever `name` is posted, until `owner` leaves.
    void addObserver(Node* owner, const std::string& name, Callback callback);
    /// Drops `owner`'s observers of `name`.
    void removeObserver(Node* owner, const std::string& name);
    /// Drops every observer of `owner`.
    void removeAllObservers(const Node* owner);
    /// Calls the observers of `name` in the order they were added.
    void post(const std::string& name, Ref* object = nullptr);
    /// Number of observers of `name`.
    std::size_t observerCount(const std::string& name) const;
    /// Drops everything.
    void clear() { m_observers.clear(); }

private:
    struct Observer {
        const Node* owner;
        std::string name;
        Callback callback;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> m_observers;
};

} // namespace engine
