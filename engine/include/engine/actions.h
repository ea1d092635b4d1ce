#pragma once

#include "engine/action.h"
#include "engine/geometry.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

/// Moves a node's position to a point.
class MoveTo : public ActionInterval {
public:
    /// Moves to `position` over `duration` seconds.
    static RefPtr<MoveTo> create(double duration, Point position);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(double duration, Point end) : ActionInterval(duration), m_end(end) {}
    Point m_start, m_end, m_delta;
};

/// Moves a node's position by an offset from where it is at the start.
class MoveBy : public ActionInterval {
public:
    /// Moves by `delta` over `duration` seconds.
    static RefPtr<MoveBy> create(double duration, Point delta);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(double duration, Point delta) : ActionInterval(duration), m_delta(delta) {}
    Point m_start, m_delta;
};

/// Moves a node by an offset along `jumps` parabolic hops of a given height.
class JumpBy : public ActionInterval {
public:
    /// Jumps by `delta` over `duration` seconds; `height` in points (negative hops downwards).
    static RefPtr<JumpBy> create(double duration, Point delta, float height, int jumps);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy(double duration, Point delta, float height, int jumps)
        : ActionInterval(duration), m_delta(delta), m_height(height), m_jumps(jumps) {}
    /// Where the jump lands exactly.
    virtual Point endPosition() const;
    Point m_start, m_delta;
    float m_height;
    int m_jumps;
};

/// Jumps to a point (a JumpBy whose offset is taken at the start).
class JumpTo : public JumpBy {
public:
    /// Jumps to `position` over `duration` seconds.
    static RefPtr<JumpTo> create(double duration, Point position, float height, int jumps);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;

protected:
    JumpTo(double duration, Point end, float height, int jumps) : JumpBy(duration, {}, height, jumps), m_end(end) {}
    Point endPosition() const override;
    Point m_end;
};

/// Scales a node to a target scale.
class ScaleTo : public ActionInterval {
public:
    /// Scales both axes to `scale`.
    static RefPtr<ScaleTo> create(double duration, float scale);
    /// Scales each axis to its own target.
    static RefPtr<ScaleTo> create(double duration, float scaleX, float scaleY);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(double duration, float sx, float sy) : ActionInterval(duration), m_endX(sx), m_endY(sy) {}
    float m_startX = 1, m_startY = 1, m_endX, m_endY;
};

/// Multiplies a node's scale (the target is taken at the start).
class ScaleBy : public ScaleTo {
public:
    /// Multiplies both axes by `factor`.
    static RefPtr<ScaleBy> create(double duration, float factor);
    /// Multiplies each axis by its own factor.
    static RefPtr<ScaleBy> create(double duration, float factorX, float factorY);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy(double duration, float fx, float fy) : ScaleTo(duration, fx, fy), m_byX(fx), m_byY(fy) {}
    float m_byX, m_byY;
};

/// Rotates a node to an angle the shorter way round, ending exactly on that angle.
class RotateTo : public ActionInterval {
public:
    /// Rotates to `degrees` (positive clockwise).
    static RefPtr<RotateTo> create(double duration, float degrees);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(double duration, float end) : ActionInterval(duration), m_end(end) {}
    float m_start = 0, m_end, m_delta = 0;
};

/// Rotates a node by an angle.
class RotateBy : public ActionInterval {
public:
    /// Rotates by `degrees` (positive clockwise).
    static RefPtr<RotateBy> create(double duration, float degrees);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy(double duration, float delta) : ActionInterval(duration), m_delta(delta) {}
    float m_start = 0, m_delta;
};

/// Changes a node's opacity to a value.
class FadeTo : public ActionInterval {
public:
    /// Fades to `opacity` (0–255) over `duration` seconds.
    static RefPtr<FadeTo> create(double duration, std::uint8_t opacity);
    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(double duration, std::uint8_t end) : ActionInterval(duration), m_end(end) {}
    std::uint8_t m_start = 255, m_end;
};

/// Fades to opacity 255.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(double duration);
    RefPtr<Action> clone() const override;

protected:
    explicit FadeIn(double duration) : FadeTo(duration, 255) {}
};

/// Fades to opacity 0.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(double duration);
    RefPtr<Action> clone() const override;

protected:
    explicit FadeOut(double duration) : FadeTo(duration, 0) {}
};

/// Waits; changes nothing.
class DelayTime : public ActionInterval {
public:
    /// Waits `duration` seconds.
    static RefPtr<DelayTime> create(double duration);
    RefPtr<Action> clone() const override;
    void update(float) override {}

protected:
    explicit DelayTime(double duration) : ActionInterval(duration) {}
};

/// An action of zero duration: it does its work once, on its first step.
class ActionInstant : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ActionInstant() : ActionInterval(0) {}
    /// The one-time effect.
    virtual void execute() = 0;

private:
    bool m_executed = false;
};

/// Makes a node visible.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    RefPtr<Action> clone() const override;

protected:
    void execute() override;
};

/// Makes a node invisible.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    RefPtr<Action> clone() const override;

protected:
    void execute() override;
};

/// Calls a function.
class CallFunc : public ActionInstant {
public:
    /// Calls `fn` once when reached.
    static RefPtr<CallFunc> create(std::function<void()> fn);
    /// Calls `fn` with the action's node once when reached.
    static RefPtr<CallFunc> create(std::function<void(Node*)> fn);
    RefPtr<Action> clone() const override;

protected:
    explicit CallFunc(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}
    void execute() override;
    std::function<void(Node*)> m_fn;
};

/// Runs actions one after another; time left over by one is handed to the next, so
/// instant actions between two timed ones run on the frame the first one ends.
class Sequence : public Action {
public:
    /// A sequence of the given actions (nulls are skipped).
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Sequence> create(const std::vector<RefPtr<Action>>& actions);
    RefPtr<Action> clone() const override;
    double getDuration() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    double getLeftover() const override { return m_leftover; }

protected:
    explicit Sequence(std::vector<RefPtr<Action>> actions) : m_actions(std::move(actions)) {}
    std::vector<RefPtr<Action>> m_actions;
    std::size_t m_current = 0;
    double m_leftover = 0;
};

/// Runs actions side by side; ends when the longest ends.
class Spawn : public Action {
public:
    /// A spawn of the given actions (nulls are skipped).
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Spawn> create(const std::vector<RefPtr<Action>>& actions);
    RefPtr<Action> clone() const override;
    double getDuration() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    double getLeftover() const override { return m_leftover; }

protected:
    explicit Spawn(std::vector<RefPtr<Action>> actions) : m_actions(std::move(actions)) {}
    std::vector<RefPtr<Action>> m_actions;
    double m_elapsed = 0;
    double m_leftover = 0;
};

/// Runs an action a number of times (any unsigned 32-bit count). An inner action of zero
/// duration runs once per frame, so a huge count never loops within one frame.
class Repeat : public Action {
public:
    /// Repeats `action` `times` times (0 ends at once).
    static RefPtr<Repeat> create(RefPtr<Action> action, std::uint32_t times);
    RefPtr<Action> clone() const override;
    double getDuration() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    double getLeftover() const override { return m_leftover; }
    /// Iterations completed so far.
    std::uint32_t completed() const { return m_completed; }

protected:
    Repeat(RefPtr<Action> action, std::uint32_t times) : m_inner(std::move(action)), m_times(times) {}
    RefPtr<Action> m_inner;
    std::uint32_t m_times;
    std::uint32_t m_completed = 0;
    double m_leftover = 0;
};

/// Runs an action again and again; never ends (stop it or its node's actions).
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<Action> action);
    RefPtr<Action> clone() const override;
    double getDuration() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    bool isDone() const override { return false; }

protected:
    explicit RepeatForever(RefPtr<Action> action) : m_inner(std::move(action)) {}
    RefPtr<Action> m_inner;
};

/// Base of the eases: drives an inner timed action with a reshaped progress.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The progress curve: maps t in [0, 1] with f(0) = 0 and f(1) = 1.
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(RefPtr<ActionInterval> inner)
        : ActionInterval(inner ? inner->getDuration() : 0), m_inner(std::move(inner)) {}
    RefPtr<ActionInterval> m_inner;
};

/// Decelerating ease: t^(1/rate).
class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(RefPtr<ActionInterval> action, float rate);
    RefPtr<Action> clone() const override;
    float ease(float t) const override;

protected:
    EaseOut(RefPtr<ActionInterval> inner, float rate) : ActionEase(std::move(inner)), m_rate(rate) {}
    float m_rate;
};

/// Backs up a little before going (overshoot 1.70158).
class EaseBackIn : public ActionEase {
public:
    static RefPtr<EaseBackIn> create(RefPtr<ActionInterval> action);
    RefPtr<Action> clone() const override;
    float ease(float t) const override;

protected:
    using ActionEase::ActionEase;
};

/// Backs up at the start and overshoots at the end (overshoot 1.70158 × 1.525).
class EaseBackInOut : public ActionEase {
public:
    static RefPtr<EaseBackInOut> create(RefPtr<ActionInterval> action);
    RefPtr<Action> clone() const override;
    float ease(float t) const override;

protected:
    using ActionEase::ActionEase;
};

} // namespace engine
