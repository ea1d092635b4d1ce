#pragma once

#include "engine/atlas.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/skeleton_pose.h"
#include "engine/texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// An animated character from a JSON skeleton and a text atlas. The skeleton's root sits at
/// the node's position; it animates while in the running scene and draws each slot's region
/// as a quad, in draw order. Bad files give an empty skeleton (logged), never a null node.
class SkeletonAnimation : public Node {
public:
    /// A character from two files (asset names or absolute paths); `scale` multiplies the
    /// skeleton's lengths (1 draws it at its authored size).
    static RefPtr<SkeletonAnimation> create(const std::string& skeletonFile, const std::string& atlasFile,
                                            float scale = 1);
    SkeletonAnimation(std::shared_ptr<const SkeletonData> data, Atlas atlas, std::vector<RefPtr<Texture>> pages,
                      float scale);

    /// Plays `name` from its start, dropping the queue. False (logged) when unknown.
    bool setAnimation(const std::string& name, bool loop);
    /// Plays `name` after the current animation has played through; at once when idle.
    bool addAnimation(const std::string& name, bool loop);
    /// Stops animating; the pose holds.
    void clearTracks();
    /// Puts every bone and slot back in the set-up pose.
    void setToSetupPose();
    /// Speed of every animation: 0.4 plays at 0.4 of the authored speed.
    void setTimeScale(float scale) { m_state.setTimeScale(scale); }
    float getTimeScale() const { return m_state.getTimeScale(); }

    const Skeleton& getSkeleton() const { return m_skeleton; }
    const AnimationState& getState() const { return m_state; }
    /// The current animation's name, or empty.
    std::string getCurrentAnimation() const;
    /// The atlas region a slot shows now, or null (no attachment, or its region is missing).
    const AtlasRegion* regionForSlot(std::size_t slot) const;

    /// Advances and poses by `dt` seconds (the frame does this while running).
    void update(float dt);

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity) override;
    void attachToRunningScene() override;

private:
    void pose();

    std::shared_ptr<const SkeletonData> m_data;
    Atlas m_atlas;
    std::vector<RefPtr<Texture>> m_pages;
    float m_scale = 1;
    Skeleton m_skeleton;
    AnimationState m_state;
    // Per slot and attachment: the atlas region, or null when missing.
    std::vector<std::vector<const AtlasRegion*>> m_regions;
    std::vector<Vertex> m_vertices;
};

} // namespace engine
