/*
 * Turns the frame times given to a running action into a fraction from 0 to 1 and hands that to
 * update().
 */
#include "engine/action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_done = false;
    ++m_generation;
}

void Action::stop() { m_target = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

void ActionInterval::step(double dt) {
    if (m_done || !m_target) return;
    m_elapsed += dt;
    const bool end = m_elapsed >= m_duration - kTimeEpsilon;
    const float t = end ? 1.0f : float(m_elapsed / m_duration);
    if (end) m_done = true;
    update(t);
}

// A 0.5 s action that has been stepped to 0.6 s leaves 0.1 s for the next one.
double ActionInterval::getLeftover() const { return m_done ? std::max(0.0, m_elapsed - m_duration) : 0.0; }

} // namespace engine
