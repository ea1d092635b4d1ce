/*
 * Changes a node over time: its place, scale, rotation, opacity and visibility, with groups and
 * eases that wrap other actions. Starting an action records the node's present state, and later
 * updates compute values from that state and the fraction t, so errors do not add up from frame to
 * frame. Composites drive inner actions with step() and pass on time that was not used; eases call
 * the inner update() with a bent fraction instead. A callback may stop or restart the action
 * running it, so composites compare m_generation after each inner step before going on.
 */
#include "engine/actions.h"

#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Exact at the end: a finished action leaves precisely its end value.
Point lerp(Point a, Point b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

} // namespace

// --- Moves ---------------------------------------------------------------------------

RefPtr<MoveTo> MoveTo::create(double duration, Point position) {
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}
// Copies the settings and not the start position or the progress, so the copy can run on its own.
RefPtr<Action> MoveTo::clone() const { return create(m_duration, m_end); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in create(), so that a move inside a sequence begins where the action
    // before it left the node.
    m_start = target->getPosition();
}
void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(lerp(m_start, m_end, t));
}

RefPtr<MoveBy> MoveBy::create(double duration, Point delta) { return RefPtr<MoveBy>(new MoveBy(duration, delta)); }
RefPtr<Action> MoveBy::clone() const { return create(m_duration, m_delta); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Updates set the whole position from this start, so two moves running on one node at once do
    // not add up: the later update of a frame wins.
    m_start = target->getPosition();
}
void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(lerp(m_start, m_start + m_delta, t));
}

RefPtr<JumpBy> JumpBy::create(double duration, Point delta, float height, int jumps) {
    return RefPtr<JumpBy>(new JumpBy(duration, delta, height, jumps));
}
RefPtr<Action> JumpBy::clone() const { return create(m_duration, m_delta, m_height, m_jumps); }
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}
void JumpBy::update(float t) {
    if (!m_target) return;
    // The end comes from endPosition(), which JumpTo answers with its stored target, so the
    // landing does not depend on the rounding of m_start + m_delta.
    if (t == 1.0f) {
        m_target->setPosition(endPosition());
        return;
    }
    // With zero or negative jumps the lift stays 0 and the node moves in a straight line.
    const float hops = m_jumps > 0 ? float(m_jumps) : 0.0f;
    const float frac = std::fmod(t * hops, 1.0f);
    // Each hop is a parabola, 0 at both ends and m_height at its middle: frac 0.5 gives 4 * 0.5 *
    // 0.5 = 1. With 2 jumps the first top is at t = 0.25.
    const float lift = m_height * 4 * frac * (1 - frac);
    m_target->setPosition(m_start + Point(m_delta.x * t, m_delta.y * t + lift));
}
Point JumpBy::endPosition() const { return m_start + m_delta; }

RefPtr<JumpTo> JumpTo::create(double duration, Point position, float height, int jumps) {
    return RefPtr<JumpTo>(new JumpTo(duration, position, height, jumps));
}
RefPtr<Action> JumpTo::clone() const { return create(m_duration, m_end, m_height, m_jumps); }
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The base has just read m_start, so the distance can be worked out now; JumpBy's update()
    // then runs the arc with it.
    m_delta = m_end - m_start;
}
Point JumpTo::endPosition() const { return m_end; }

// --- Scale and rotation --------------------------------------------------------------

RefPtr<ScaleTo> ScaleTo::create(double duration, float scale) { return create(duration, scale, scale); }
RefPtr<ScaleTo> ScaleTo::create(double duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}
RefPtr<Action> ScaleTo::clone() const { return create(m_duration, m_endX, m_endY); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(lerp(m_startX, m_endX, t));
    m_target->setScaleY(lerp(m_startY, m_endY, t));
}

RefPtr<ScaleBy> ScaleBy::create(double duration, float factor) { return create(duration, factor, factor); }
RefPtr<ScaleBy> ScaleBy::create(double duration, float factorX, float factorY) {
    return RefPtr<ScaleBy>(new ScaleBy(duration, factorX, factorY));
}
RefPtr<Action> ScaleBy::clone() const { return create(m_duration, m_byX, m_byY); }
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end depends on the start scale that the base has just read. A node at scale 2 with a
    // factor of 1.5 ends at 3; run again from there, it ends at 4.5.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

RefPtr<RotateTo> RotateTo::create(double duration, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}
RefPtr<Action> RotateTo::clone() const { return create(m_duration, m_end); }
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // The shorter way from the current angle, whatever turns it has made before.
    float delta = std::fmod(m_end - std::fmod(m_start, 360.0f), 360.0f);
    // std::fmod keeps the sign, so delta may lie anywhere between -360 and 360 here. From 350 to
    // 10 degrees it is -340, and adding 360 gives a turn of 20.
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    m_delta = delta;
}
void RotateTo::update(float t) {
    // Going from 350 to 10 the angle climbs towards 370, and the last update writes 10, which
    // looks the same. This leaves the rotation at the number that was asked for.
    if (m_target) m_target->setRotation(t == 1.0f ? m_end : m_start + m_delta * t);
}

RefPtr<RotateBy> RotateBy::create(double duration, float degrees) {
    return RefPtr<RotateBy>(new RotateBy(duration, degrees));
}
RefPtr<Action> RotateBy::clone() const { return create(m_duration, m_delta); }
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}
void RotateBy::update(float t) {
    // No shorter way is sought here: a delta of 720 makes two full turns and leaves the rotation
    // 720 higher.
    if (m_target) m_target->setRotation(lerp(m_start, m_start + m_delta, t));
}

// --- Opacity -------------------------------------------------------------------------

RefPtr<FadeTo> FadeTo::create(double duration, std::uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}
RefPtr<Action> FadeTo::clone() const { return create(m_duration, m_end); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!m_target) return;
    const float v = lerp(float(m_start), float(m_end), t);
    // An ease may pass a t outside 0 to 1. EaseBackIn at 0.5 gives about -0.088, which makes a
    // fade from 0 to 255 come to -22; without the clamp that would wrap to 234 and flash.
    m_target->setOpacity(std::uint8_t(std::clamp(std::lround(v), 0L, 255L)));
}

RefPtr<FadeIn> FadeIn::create(double duration) { return RefPtr<FadeIn>(new FadeIn(duration)); }
RefPtr<Action> FadeIn::clone() const { return create(m_duration); }
RefPtr<FadeOut> FadeOut::create(double duration) { return RefPtr<FadeOut>(new FadeOut(duration)); }
RefPtr<Action> FadeOut::clone() const { return create(m_duration); }

RefPtr<DelayTime> DelayTime::create(double duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }
RefPtr<Action> DelayTime::clone() const { return create(m_duration); }

// --- Instants ------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared on each start, so that an instant inside a repeat runs again in every round.
    m_executed = false;
}
void ActionInstant::update(float) {
    if (m_executed || !m_target) return;
    // Set before execute(), because the callback may restart this action. Setting it afterwards
    // would undo the reset made by that restart, and the new run would do nothing.
    m_executed = true;
    execute();
}

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }
RefPtr<Action> Show::clone() const { return create(); }
// update() has already checked that there is a target.
void Show::execute() { m_target->setVisible(true); }

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }
RefPtr<Action> Hide::clone() const { return create(); }
void Hide::execute() { m_target->setVisible(false); }

// Wraps the function in one that takes a node and ignores it, so execute() has a single kind to
// call. The test for an empty function sits inside the wrapper, because the wrapper itself is not
// empty and passes the test in execute().
RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return RefPtr<CallFunc>(new CallFunc([f = std::move(fn)](Node*) {
        if (f) f();
    }));
}
RefPtr<CallFunc> CallFunc::create(std::function<void(Node*)> fn) {
    return RefPtr<CallFunc>(new CallFunc(std::move(fn)));
}
RefPtr<Action> CallFunc::clone() const { return RefPtr<CallFunc>(new CallFunc(m_fn)); }
void CallFunc::execute() {
    if (!m_fn) return;
    auto fn = m_fn; // the callback may stop and free this action
    fn(m_target);
}

// --- Composites ----------------------------------------------------------------------

namespace {
// Drops null entries when a composite is made, so the loops below can use each action without a
// test. A list of nothing but nulls gives an empty composite, which is done at its first step.
std::vector<RefPtr<Action>> withoutNulls(const std::vector<RefPtr<Action>>& actions) {
    std::vector<RefPtr<Action>> out;
    for (const auto& a : actions)
        if (a) out.push_back(a);
    return out;
}
// An action holds its own target and progress, so a copied composite needs its own inner actions
// and cannot share them.
std::vector<RefPtr<Action>> clones(const std::vector<RefPtr<Action>>& actions) {
    std::vector<RefPtr<Action>> out;
    for (const auto& a : actions) out.push_back(a->clone());
    return out;
}
} // namespace

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> actions) {
    return create(std::vector<RefPtr<Action>>(actions));
}
RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<Action>>& actions) {
    return RefPtr<Sequence>(new Sequence(withoutNulls(actions)));
}
RefPtr<Action> Sequence::clone() const { return RefPtr<Sequence>(new Sequence(clones(m_actions))); }
double Sequence::getDuration() const {
    double total = 0;
    for (const auto& a : m_actions) total += a->getDuration();
    return total;
}
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_current = 0;
    m_leftover = 0;
    // The other actions start in step() when their turn comes, so each reads the node as the ones
    // before it left it.
    if (!m_actions.empty()) m_actions.front()->startWithTarget(target);
}
void Sequence::stop() {
    // The earlier actions were stopped as they finished, and the later ones have not been started
    // in this run.
    if (m_current < m_actions.size()) m_actions[m_current]->stop();
    Action::stop();
}
void Sequence::step(double dt) {
    if (m_done || !m_target) return;
    const unsigned generation = m_generation;
    double remaining = dt;
    // Time that one action leaves over is spent on the next in the same frame. With two 0.3 s
    // actions and a step of 0.4 s, the first ends with 0.1 s over and the second runs for that 0.1
    // s. A remainder of 0 is passed on too, so an action of zero length runs in the frame in which
    // its turn comes.
    while (m_current < m_actions.size()) {
        Action* action = m_actions[m_current].get();
        action->step(remaining);
        if (!m_target || generation != m_generation) return; // stopped or restarted by a callback
        if (!action->isDone()) return;
        remaining = action->getLeftover();
        action->stop();
        if (++m_current < m_actions.size()) m_actions[m_current]->startWithTarget(m_target);
    }
    m_done = true;
    m_leftover = remaining;
}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<Action>> actions) {
    return create(std::vector<RefPtr<Action>>(actions));
}
RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<Action>>& actions) {
    return RefPtr<Spawn>(new Spawn(withoutNulls(actions)));
}
RefPtr<Action> Spawn::clone() const { return RefPtr<Spawn>(new Spawn(clones(m_actions))); }
double Spawn::getDuration() const {
    double longest = 0;
    for (const auto& a : m_actions) longest = std::max(longest, a->getDuration());
    return longest;
}
void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_leftover = 0;
    m_elapsed = 0;
    for (auto& a : m_actions) a->startWithTarget(target);
}
void Spawn::stop() {
    for (auto& a : m_actions)
        if (!a->isDone()) a->stop();
    Action::stop();
}
void Spawn::step(double dt) {
    if (m_done || !m_target) return;
    const unsigned generation = m_generation;
    m_elapsed += dt;
    bool allDone = true;
    // The actions run side by side, so each gets the whole dt and not what another left over.
    for (auto& a : m_actions) {
        if (a->isDone()) continue;
        a->step(dt);
        if (!m_target || generation != m_generation) return; // stopped or restarted by a callback
        if (a->isDone())
            a->stop();
        else
            allDone = false;
    }
    if (!allDone) return;
    m_done = true;
    // Counted from the common start, since the actions may have finished in different frames. With
    // actions of 0.2 s and 0.5 s and 0.6 s gone by, 0.1 s is left.
    m_leftover = std::max(0.0, m_elapsed - getDuration());
}

RefPtr<Repeat> Repeat::create(RefPtr<Action> action, std::uint32_t times) {
    return RefPtr<Repeat>(new Repeat(std::move(action), times));
}
RefPtr<Action> Repeat::clone() const { return create(m_inner ? m_inner->clone() : nullptr, m_times); }
double Repeat::getDuration() const { return m_inner ? m_inner->getDuration() * double(m_times) : 0.0; }
void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_completed = 0;
    m_leftover = 0;
    // With no action or a count of 0 nothing is started, and step() then finishes at once and
    // leaves all of dt over.
    if (m_inner && m_times > 0) m_inner->startWithTarget(target);
}
void Repeat::stop() {
    // An inner action without a target is not running, so it is not stopped a second time.
    if (m_inner && m_inner->getTarget()) m_inner->stop();
    Action::stop();
}
void Repeat::step(double dt) {
    if (m_done || !m_target) return;
    if (!m_inner || m_times == 0) {
        m_done = true;
        m_leftover = dt;
        return;
    }
    const unsigned generation = m_generation;
    double remaining = dt;
    for (;;) {
        m_inner->step(remaining);
        if (!m_target || generation != m_generation) return;
        if (!m_inner->isDone()) return;
        remaining = m_inner->getLeftover();
        m_inner->stop();
        if (++m_completed >= m_times) { // m_completed < m_times ≤ UINT32_MAX before: no overflow
            m_done = true;
            m_leftover = remaining;
            return;
        }
        // Starting again reads the node afresh: a MoveBy of 10 repeated 3 times travels 30, while
        // a MoveTo stays at its target after the first round.
        m_inner->startWithTarget(m_target);
        // Spare time goes on into the next round only if that round takes time:
        // a zero-length round runs once a frame, so no count can loop within one frame.
        if (m_inner->getDuration() <= kTimeEpsilon || remaining <= kTimeEpsilon) return;
    }
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> action) {
    return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}
RefPtr<Action> RepeatForever::clone() const { return create(m_inner ? m_inner->clone() : nullptr); }
// A sequence or spawn that holds one of these therefore reports an infinite duration as well.
double RepeatForever::getDuration() const { return std::numeric_limits<double>::infinity(); }
void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (m_inner) m_inner->startWithTarget(target);
}
void RepeatForever::stop() {
    if (m_inner && m_inner->getTarget()) m_inner->stop();
    Action::stop();
}
void RepeatForever::step(double dt) {
    // m_done is not set anywhere in this step, so the action goes on until it is stopped, and what
    // follows it in a sequence is not reached.
    if (!m_target || !m_inner) return;
    const unsigned generation = m_generation;
    double remaining = dt;
    for (;;) {
        m_inner->step(remaining);
        if (!m_target || generation != m_generation) return;
        if (!m_inner->isDone()) return;
        remaining = m_inner->getLeftover();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // The same rule as in Repeat. Without it a round of zero length would keep this loop going
        // for good, as there is no count to end it.
        if (m_inner->getDuration() <= kTimeEpsilon || remaining <= kTimeEpsilon) return;
    }
}

// --- Eases ---------------------------------------------------------------------------

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The inner action is started so that it has its target and start values. Its step() is not
    // called from here, so the ease's own duration decides how long it takes.
    if (m_inner) m_inner->startWithTarget(target);
}
void ActionEase::stop() {
    if (m_inner) m_inner->stop();
    ActionInterval::stop();
}
void ActionEase::update(float t) {
    if (!m_inner) return;
    // The ends are passed on as exactly 0 and 1 whatever the curve gives, so the inner action
    // lands on its precise end value. In between, a back ease may go below 0 or above 1.
    m_inner->update(t >= 1.0f ? 1.0f : t <= 0.0f ? 0.0f : ease(t));
}

RefPtr<EaseOut> EaseOut::create(RefPtr<ActionInterval> action, float rate) {
    return RefPtr<EaseOut>(new EaseOut(std::move(action), rate));
}
RefPtr<Action> EaseOut::clone() const {
    // The cast relies on clone() giving back an action of the same kind as the inner one; a new
    // interval type has to keep to that. The new handle is made while the temporary one still
    // holds the clone.
    return create(m_inner ? RefPtr<ActionInterval>(static_cast<ActionInterval*>(m_inner->clone().get())) : nullptr,
                  m_rate);
}
float EaseOut::ease(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A rate above 1 starts fast and slows down: with rate 2, t = 0.25 already gives 0.5. A rate
    // of 1 leaves the motion even.
    return std::pow(t, 1.0f / m_rate);
}

namespace {
// Sets how far the back eases run past their ends. In EaseBackIn the lowest value is about -0.1,
// near t = 0.42: a tenth of the way behind the start.
constexpr float kBackOvershoot = 1.70158f;
}

RefPtr<EaseBackIn> EaseBackIn::create(RefPtr<ActionInterval> action) {
    return RefPtr<EaseBackIn>(new EaseBackIn(std::move(action)));
}
RefPtr<Action> EaseBackIn::clone() const {
    return create(m_inner ? RefPtr<ActionInterval>(static_cast<ActionInterval*>(m_inner->clone().get())) : nullptr);
}
float EaseBackIn::ease(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Below zero until t passes 1.70158 / 2.70158, about 0.63, so the node first backs away and
    // then moves forward.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

RefPtr<EaseBackInOut> EaseBackInOut::create(RefPtr<ActionInterval> action) {
    return RefPtr<EaseBackInOut>(new EaseBackInOut(std::move(action)));
}
RefPtr<Action> EaseBackInOut::clone() const {
    return create(m_inner ? RefPtr<ActionInterval>(static_cast<ActionInterval*>(m_inner->clone().get())) : nullptr);
}
float EaseBackInOut::ease(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Each half covers half the way, so its result is halved. The larger constant takes the curve
    // down to about -0.2 before that, which keeps the overshoot at about a tenth.
    constexpr float kOvershoot = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((kOvershoot + 1) * t - kOvershoot)) / 2;
    // t now runs from -1 to 0 and the second half mirrors the first: an input of 0.25 gives about
    // -0.1, and 0.75 gives about 1.1.
    t -= 2;
    return (t * t * ((kOvershoot + 1) * t + kOvershoot)) / 2 + 1;
}

} // namespace engine
