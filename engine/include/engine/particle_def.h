#pragma once

// Particle definitions, read from XML property lists. Units: points, seconds, degrees.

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
[[nodiscard]] bool decodeTextureImageData(std::string_view base64, std::vector<std::uint8_t>& out, std::string& error);

} // namespace engine
