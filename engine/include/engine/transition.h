#pragma once

#include "engine/scene.h"

namespace engine {

/// A scene that runs between two others. While it runs both scenes count as running (their
/// actions and timers advance; touches and the back key reach neither). Subclasses run their
/// effect from onTransitionStart(), calling hideOutShowIn() at the swap and finish() at the end.
class TransitionScene : public Scene {
public:
    /// A transition of `duration` seconds into `incoming` with no effect of its own: it swaps
    /// at once and finishes after the duration.
    static RefPtr<TransitionScene> create(double duration, RefPtr<Scene> incoming);

    double getDuration() const { return m_duration; }
    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    /// Shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();
    /// Ends the transition: from the next frame the incoming scene is the running scene
    /// (not entered again) and the outgoing scene is discarded.
    void finish();
    bool isFinished() const { return m_finished; }

    /// Starts both scenes (incoming entered, outgoing shown), then onTransitionStart().
    void onEnter() override;
    /// The outgoing scene draws above the incoming one unless this says otherwise.
    virtual bool isInSceneOnTop() const { return false; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) override;

protected:
    TransitionScene(double duration, RefPtr<Scene> incoming);
    /// The effect's start; the base schedules finish() after the duration.
    virtual void onTransitionStart();
    void collectUpdateChildren(std::vector<RefPtr<Node>>& out) const override;

    double m_duration;
    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    bool m_finished = false;

private:
    friend class Director;

    /// Set by the director when the transition becomes current.
    void setOutScene(RefPtr<Scene> outgoing) { m_outScene = std::move(outgoing); }
    /// Called by the director when the transition is left: exits what it still runs.
    /// With `keepIncoming` the incoming scene goes on running.
    void leave(bool keepIncoming);
};

/// Fades to black over half the duration, swaps, and fades back in over the other half.
class TransitionFade : public TransitionScene {
public:
    /// Tag of the black layer inside the transition.
    static constexpr int kFadeLayerTag = 0x0fade;
    static RefPtr<TransitionFade> create(double duration, RefPtr<Scene> incoming, Color3B color = {0, 0, 0});

protected:
    TransitionFade(double duration, RefPtr<Scene> incoming, Color3B color)
        : TransitionScene(duration, std::move(incoming)), m_color(color) {}
    void onTransitionStart() override;
    Color3B m_color;
};

} // namespace engine
