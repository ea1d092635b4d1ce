#pragma once

#include "engine/ref.h"

namespace engine {

class Node;

/// Something that changes a node over time. A node runs it with `runAction`; each frame the
/// node advances it by the frame's time (nothing on its first frame, so it shows its start
/// value at elapsed 0). It ends on the first frame at which elapsed ≥ duration and then
/// leaves its exact end value. An action runs on one node at a time: use clone() to reuse one.
class Action : public Ref {
public:
    /// Marks actions with no tag.
    static constexpr int kInvalidTag = -1;

    /// A fresh, unstarted copy.
    virtual RefPtr<Action> clone() const = 0;
    /// Length in seconds (0 for instant actions, infinity for ones that never end).
    virtual double getDuration() const = 0;

    /// Binds to a node and resets progress to the start. Called by Node::runAction.
    virtual void startWithTarget(Node* target);
    /// Unbinds from the node; a stopped action does nothing more.
    virtual void stop();
    /// Advances by `dt` seconds and applies the new state.
    virtual void step(double dt) = 0;
    /// True once the action has reached its end.
    virtual bool isDone() const { return m_done; }
    /// Time given to step() beyond the end, which a sequence hands to what comes next.
    virtual double getLeftover() const { return 0; }

    /// The node it runs on, or null when not running.
    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Node* m_target = nullptr;
    bool m_done = false;
    /// Bumped by every start, so a composite can tell it was restarted from a callback.
    unsigned m_generation = 0;
    int m_tag = kInvalidTag;
};

/// An action with a finite duration whose effect is a function of progress t (0 at the
/// start, 1 at the end; eases may pass values outside [0, 1]).
class ActionInterval : public Action {
public:
    double getDuration() const override { return m_duration; }
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    double getLeftover() const override;
    /// Seconds since the start, as accumulated from step().
    double getElapsed() const { return m_elapsed; }
    /// Applies the state at progress t. Public so that eases can drive the inner action.
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(double duration) : m_duration(duration < 0 ? 0 : duration) {}

    double m_duration;
    double m_elapsed = 0;
};

/// Tolerance for comparing accumulated time with a duration: 120 steps of 1/60 s reach 2 s.
inline constexpr double kTimeEpsilon = 1e-7;

} // namespace engine
