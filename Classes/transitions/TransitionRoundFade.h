#pragma once

#include <engine/transition.h>

/// An iris: a round hole closes over the outgoing scene during the first half, the scenes
/// swap behind the mask, and the hole opens on the incoming scene during the second half.
class TransitionRoundFade : public engine::TransitionScene {
public:
    /// Tag of the mask inside the transition (the bit pattern 0xfadefade).
    static constexpr int kMaskTag = static_cast<int>(0xfadefadeu);
    /// The mask picture: an opaque field with a transparent circle in its middle.
    static constexpr const char* kMaskFile = "round_fade_mask.png";
    /// Mask scale at which the hole is larger than the window.
    static constexpr float kOpenScale = 17.0f;

    static engine::RefPtr<TransitionRoundFade> create(double duration, engine::RefPtr<engine::Scene> incoming);
    /// The colour is accepted like the engine's other transitions; the mask does not use it.
    static engine::RefPtr<TransitionRoundFade> create(double duration, engine::RefPtr<engine::Scene> incoming,
                                                      engine::Color3B color);

    void onExit() override;

protected:
    using TransitionScene::TransitionScene;
    void onTransitionStart() override;
};
