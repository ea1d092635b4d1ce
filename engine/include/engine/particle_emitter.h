#pragma once

// Particle definitions (XML property lists) and the emitter simulation, as plain data with no
// scene graph: the ParticleSystem node wraps these. Units: points, seconds, degrees.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Colour with components in 0..1.
struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

enum class EmitterMode { Gravity = 0, Radius = 1 };

/// Where live particles are kept: Free particles stay where they were born when the emitter
/// moves (a trail); Relative particles move with the emitter.
enum class ParticlePositionType { Free, Relative };

/// Most particles a definition may ask for; larger counts are capped to it.
inline constexpr int kMaxParticlesCap = 10000;

/// Emitter settings, as read from a particle definition file. Defaults describe an empty system.
struct ParticleDef {
    int maxParticles = 0;
    float duration = -1; ///< Seconds of emission; negative emits for ever.
    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0; ///< Degrees counter-clockwise from +x.
    ParticleColor startColor{1, 1, 1, 1}, startColorVariance{};
    ParticleColor finishColor{1, 1, 1, 0}, finishColorVariance{};
    float startSize = 0, startSizeVariance = 0;
    float finishSize = -1, finishSizeVariance = 0; ///< Negative finish size keeps the start size.
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    float sourceVarianceX = 0, sourceVarianceY = 0;
    EmitterMode mode = EmitterMode::Gravity;
    // Gravity mode.
    float speed = 0, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    // Radius mode.
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    // GL blend factors (770 source alpha, 771 one minus source alpha, ...).
    int blendSource = 770, blendDestination = 771;
    std::string textureFileName;
    std::string textureImageData; ///< base64 of gzip of the picture file; may be empty.

    /// Particles per second: maxParticles / lifespan (0 when either is 0).
    [[nodiscard]] float emissionRate() const;
};

/// Result of reading a definition: `ok` false leaves `def` empty and `error` says why.
/// `warnings` lists values that were corrected (a capped particle count) while `ok` stays true.
struct ParticleDefResult {
    bool ok = false;
    ParticleDef def;
    std::string error;
    std::vector<std::string> warnings;
};

/// Parses the text of a property-list particle definition.
[[nodiscard]] ParticleDefResult parseParticleDef(std::string_view xml);

/// Decodes `textureImageData` (base64, then gzip or zlib) into the bytes of a picture file.
/// Returns false with `error` set on bad base64, a broken stream or an output above 16 MiB.
bool decodeTextureImageData(std::string_view base64, std::vector<std::uint8_t>& out, std::string& error);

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

    const ParticleDef& def() const { return m_def; }
    /// Settings that the game adjusts after loading (for example sizes times the screen scale).
    ParticleDef& mutableDef() { return m_def; }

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
    float elapsed() const { return m_elapsed; }
    const std::vector<Particle>& particles() const { return m_particles; }
    std::size_t particleCount() const { return m_particles.size(); }

    void setPositionType(ParticlePositionType t) { m_positionType = t; }
    ParticlePositionType positionType() const { return m_positionType; }
    void seed(std::uint32_t s) { m_rng = s ? s : 1u; }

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
