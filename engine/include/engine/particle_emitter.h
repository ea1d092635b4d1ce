#pragma once

// The emitter simulation, as plain data with no scene graph: the ParticleSystem node wraps it.
// Units: points, seconds, degrees.

#include "engine/particle_def.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Where live particles are kept: Free particles stay where they were born when the emitter
/// moves (a trail); Relative particles move with the emitter.
enum class ParticlePositionType { Free, Relative };

/// One live particle. Positions are in the emitter's space relative to its birth origin.
struct Particle {
    float x = 0, y = 0;
    float originX = 0, originY = 0; ///< Emitter position (in its parent) at birth.
    float dirX = 0, dirY = 0;       ///< Velocity, gravity mode.
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0; ///< Radius mode (radians).
    ParticleColor color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
};

/// The emitter simulation: births, motion and deaths of particles over explicit time steps.
class ParticleEmitter {
public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(ParticleDef def, std::uint32_t seed = 0x9e3779b9u);

    const ParticleDef& getDef() const { return m_def; }
    /// Settings that the game adjusts after loading (for example sizes times the screen scale).
    ParticleDef& getDef() { return m_def; }

    /// Advances by `dt` seconds; the emitter sits at (`originX`, `originY`) in its parent's
    /// space, which Free particles remember at birth.
    void update(float dt, float originX = 0, float originY = 0);
    /// Starts afresh: all particles gone, emission on, elapsed time zero.
    void reset();
    /// Stops emitting; live particles play out.
    void stop();

    bool isActive() const { return m_active; }
    /// True once emission has stopped and the last particle has died.
    bool isFinished() const { return !m_active && m_particles.empty(); }
    float getElapsed() const { return m_elapsed; }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    std::size_t getParticleCount() const { return m_particles.size(); }

    void setPositionType(ParticlePositionType t) { m_positionType = t; }
    ParticlePositionType getPositionType() const { return m_positionType; }
    void setSeed(std::uint32_t s) { m_rng = s ? s : 1u; }

private:
    float random11(); // uniform in [-1, 1]
    void emit(float originX, float originY);

    ParticleDef m_def;
    std::vector<Particle> m_particles;
    std::uint32_t m_rng = 0x9e3779b9u;
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = false;
    ParticlePositionType m_positionType = ParticlePositionType::Free;
};

} // namespace engine
