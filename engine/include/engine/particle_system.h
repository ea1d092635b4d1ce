#pragma once

#include "engine/node.h"
#include "engine/particle_emitter.h"
#include "engine/renderer.h"
#include "engine/texture.h"

#include <string>
#include <vector>

namespace engine {

/// A node that emits and draws particles from a particle definition. It simulates while it is
/// in the running scene, drawing each particle as a square quad with the definition's blend
/// function. A bad definition file gives an empty system (logged), never a null node.
class ParticleSystem : public Node {
public:
    /// A system from a property-list file (asset name or absolute path), emitting at once.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    /// A system from settings already in memory; `texture` may be null (coloured squares).
    static RefPtr<ParticleSystem> createWithDef(ParticleDef def, RefPtr<Texture> texture);
    ParticleSystem();

    /// Restarts from the beginning: particles cleared, emission on, duration counted afresh.
    void reset();
    /// Stops emitting; live particles play out.
    void stop();
    /// True while emitting.
    bool isActive() const { return m_emitter.isActive(); }
    /// True once emission has ended and the last particle has died.
    bool isFinished() const { return m_emitter.isFinished(); }
    std::size_t getParticleCount() const { return m_emitter.getParticleCount(); }
    /// Off by default: a finished system stays in its parent.
    void setAutoRemoveOnFinish(bool on) { m_autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    /// Sizes in points for particles born from now on; a negative end size keeps the start size.
    void setStartSize(float size) { m_emitter.getDef().startSize = size; }
    float getStartSize() const { return m_emitter.getDef().startSize; }
    void setStartSizeVariance(float v) { m_emitter.getDef().startSizeVariance = v; }
    float getStartSizeVariance() const { return m_emitter.getDef().startSizeVariance; }
    void setEndSize(float size) { m_emitter.getDef().finishSize = size; }
    float getEndSize() const { return m_emitter.getDef().finishSize; }
    void setEndSizeVariance(float v) { m_emitter.getDef().finishSizeVariance = v; }
    float getEndSizeVariance() const { return m_emitter.getDef().finishSizeVariance; }
    /// Seconds of emission; negative emits for ever.
    void setDuration(float seconds) { m_emitter.getDef().duration = seconds; }
    float getDuration() const { return m_emitter.getDef().duration; }

    /// Free (default): live particles stay put when the system moves. Relative: they follow it.
    void setPositionType(ParticlePositionType type) { m_emitter.setPositionType(type); }
    ParticlePositionType getPositionType() const { return m_emitter.getPositionType(); }
    BlendFunc getBlendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    Texture* getTexture() const { return m_texture.get(); }
    void setTexture(RefPtr<Texture> texture) { m_texture = std::move(texture); }
    /// The simulation, for inspection.
    const ParticleEmitter& getEmitter() const { return m_emitter; }

    /// Advances the simulation by `dt` seconds (the frame does this while running).
    void update(float dt);

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity) override;
    void attachToRunningScene() override;

private:
    ParticleEmitter m_emitter;
    RefPtr<Texture> m_texture;
    BlendFunc m_blend;
    bool m_autoRemove = false;
    std::vector<Vertex> m_vertices;
};

} // namespace engine
