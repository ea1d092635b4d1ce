/*
 * Simulates the particles of one ParticleDef: it gives birth to them at a steady rate, moves and
 * fades them, and drops them when their time is up. update() drives it all, first calling emit()
 * for the births that are due and then advancing every live particle, the new ones included.
 * emit() draws a particle's random values once and turns start and end values into changes per
 * second, so that update() merely adds them up. Positions are relative to an origin stored in each
 * particle.
 */
#include "engine/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

// m_active reads m_def, so the class must declare m_def first. A zero seed becomes 1 because
// xorshift can never leave zero.
ParticleEmitter::ParticleEmitter(ParticleDef def, std::uint32_t seed)
    : m_def(std::move(def)), m_rng(seed ? seed : 1u), m_active(m_def.maxParticles > 0) {
    m_particles.reserve(static_cast<std::size_t>(std::clamp(m_def.maxParticles, 0, kMaxParticlesCap)));
}

// Returns a value from -1 to 1, ends included, and advances m_rng. Results for a given seed depend
// on the order of calls, so adding or moving one changes the particles that follow.
float ParticleEmitter::random11() {
    // xorshift32: cheap, seedable, and the same on every platform.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return static_cast<float>(m_rng) / 2147483647.5f - 1.0f;
}

// Starts the emission afresh but leaves m_rng where it is, so a second run draws different
// particles.
void ParticleEmitter::reset() {
    m_particles.clear();
    m_active = m_def.maxParticles > 0;
    m_elapsed = 0;
    m_emitCounter = 0;
}

// Ends births only; update() goes on ageing the live particles until they die.
void ParticleEmitter::stop() {
    m_active = false;
    m_emitCounter = 0;
}

void ParticleEmitter::emit(float originX, float originY) {
    const ParticleDef& d = m_def;
    Particle p;
    p.timeToLive = std::max(0.0f, d.lifespan + d.lifespanVariance * random11());
    p.x = d.sourceVarianceX * random11();
    p.y = d.sourceVarianceY * random11();
    p.originX = originX;
    p.originY = originY;

    const auto vary = [this](const ParticleColor& c, const ParticleColor& v) {
        const float r = c.r + v.r * random11();
        const float g = c.g + v.g * random11();
        const float b = c.b + v.b * random11();
        const float a = c.a + v.a * random11();
        return ParticleColor{clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    };
    const ParticleColor start = vary(d.startColor, d.startColorVariance);
    const ParticleColor end = vary(d.finishColor, d.finishColorVariance);
    p.color = start;
    // A particle may be born with no time left, and the 1 avoids dividing by zero below. Otherwise
    // red going from 1 to 0.5 over 2 seconds gives a change of -0.25 a second.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    const float startSize = std::max(0.0f, d.startSize + d.startSizeVariance * random11());
    p.size = startSize;
    // A negative finish size means the particle keeps its starting size.
    if (d.finishSize < 0) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, d.finishSize + d.finishSizeVariance * random11());
        p.deltaSize = (endSize - startSize) / life;
    }

    const float rotStart = d.rotationStart + d.rotationStartVariance * random11();
    const float rotEnd = d.rotationEnd + d.rotationEndVariance * random11();
    p.rotation = rotStart;
    p.deltaRotation = (rotEnd - rotStart) / life;

    const float a = (d.angle + d.angleVariance * random11()) * kDegToRad;
    if (d.mode == EmitterMode::Gravity) {
        const float speed = d.speed + d.speedVariance * random11();
        p.dirX = std::cos(a) * speed;
        p.dirY = std::sin(a) * speed;
        p.radialAccel = d.radialAccel + d.radialAccelVariance * random11();
        p.tangentialAccel = d.tangentialAccel + d.tangentialAccelVariance * random11();
    } else {
        const float startRadius = d.maxRadius + d.maxRadiusVariance * random11();
        const float endRadius = d.minRadius + d.minRadiusVariance * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Held in radians per second, since update() adds it to an angle in radians.
        p.degreesPerSecond = (d.rotatePerSecond + d.rotatePerSecondVariance * random11()) * kDegToRad;
        // Replaces the position drawn from the source variance, which has no effect in this mode.
        p.x = std::cos(a) * startRadius;
        p.y = std::sin(a) * startRadius;
    }
    m_particles.push_back(p);
}

void ParticleEmitter::update(float dt, float originX, float originY) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    const ParticleDef& d = m_def;
    // Clamped before the cast, as a negative count would become a huge unsigned one.
    const std::size_t cap = static_cast<std::size_t>(std::clamp(d.maxParticles, 0, kMaxParticlesCap));

    if (m_active) {
        const float rate = d.emissionRate();
        if (rate > 0) {
            const float interval = 1.0f / rate;
            m_emitCounter += dt;
            // The remainder carries over to later steps: at 10 births a second the interval is
            // 0.1, so a step of 0.25 makes two particles and keeps 0.05.
            while (m_particles.size() < cap && m_emitCounter >= interval) {
                emit(originX, originY);
                m_emitCounter -= interval;
            }
            // A full system does not bank births for later.
            if (m_particles.size() >= cap) m_emitCounter = std::min(m_emitCounter, interval);
        }
        m_elapsed += dt;
        // A negative duration emits without end. The test follows the births, so even a duration
        // of 0 gets one step of them.
        if (d.duration >= 0 && m_elapsed >= d.duration) m_active = false;
    }

    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, so removal is cheap but the order changes. i stays
            // put, because the moved particle has not been advanced yet.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (d.mode == EmitterMode::Gravity) {
            float ax = d.gravityX, ay = d.gravityY;
            if (p.radialAccel != 0 || p.tangentialAccel != 0) {
                const float len = std::sqrt(p.x * p.x + p.y * p.y);
                // At the origin there is no outward direction, so gravity acts alone. At (3, 4)
                // the direction is (0.6, 0.8); a radial 10 and a tangential 5 add 6 - 4 = 2 to ax
                // and 8 + 3 = 11 to ay.
                if (len > 0) {
                    const float rx = p.x / len, ry = p.y / len;
                    ax += rx * p.radialAccel - ry * p.tangentialAccel;
                    ay += ry * p.radialAccel + rx * p.tangentialAccel;
                }
            }
            p.dirX += ax * dt;
            p.dirY += ay * dt;
            p.x += p.dirX * dt;
            p.y += p.dirY * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.x = std::cos(p.angle) * p.radius;
            p.y = std::sin(p.angle) * p.radius;
        }
        // Start and end are clamped, so the colour stays in range but for rounding; the
        // drawing clamps that.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        // Relative particles follow the emitter; the others keep the origin they were born with.
        if (m_positionType == ParticlePositionType::Relative) {
            p.originX = originX;
            p.originY = originY;
        }
        ++i;
    }
}

} // namespace engine
