#pragma once

#include <engine/layer.h>

/// Plays one of two rewards on request, optionally after a delay: the small sparkle at a
/// point, or the phase-complete shower from the top edge. Invisible; the screen adds it on
/// top of its content at its own origin, unscaled.
class ParticleSetup : public engine::Layer {
public:
    static engine::RefPtr<ParticleSetup> create();

    /// Asks for an effect after `delay` seconds. While one is pending the timer keeps its
    /// due time and the latest kind and point win.
    void ResetParticle(bool phaseComplete, engine::Point point, float delay);
    /// Produces the pending effect.
    void ResetTimer();

    bool phaseComplete = false;
    engine::Point effectPoint;
};
