#pragma once

// A posed skeleton and the animation state that drives the pose over explicit time steps.
// No scene graph: SkeletonAnimation wraps these. Units: points, y up; degrees, positive
// clockwise; seconds.

#include "engine/skeleton_data.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// 2x3 affine transform: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct BoneTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

/// One posed instance of a skeleton.
class Skeleton {
public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        BoneTransform world;
    };
    struct Slot {
        int attachment = -1;
        SkeletonColor color;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& getData() const { return *m_data; }
    std::vector<Bone>& getBones() { return m_bones; }
    const std::vector<Bone>& getBones() const { return m_bones; }
    std::vector<Slot>& getSlots() { return m_slots; }
    const std::vector<Slot>& getSlots() const { return m_slots; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Recomputes every bone's world transform from the local values, parents first.
    void updateWorldTransform();

private:
    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
};

/// Sets the values of `anim` at `time` (seconds, already wrapped or clamped) on the skeleton,
/// relative to the set-up pose.
void applyAnimation(const Animation& anim, float time, Skeleton& skeleton);

/// Plays one animation at a time, with a queue of the ones to follow.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Replaces the current animation and empties the queue. False when the name is unknown.
    bool setAnimation(std::string_view name, bool loop);
    /// Plays `name` once the current animation has played through (at once when none).
    bool addAnimation(std::string_view name, bool loop);
    /// No animation and an empty queue; the skeleton keeps its pose.
    void clearTracks();

    /// Advances by `dt` seconds of real time, scaled by the time scale.
    void update(float dt);
    /// Poses the skeleton (set-up pose plus the current animation); nothing when idle.
    void apply(Skeleton& skeleton) const;

    void setTimeScale(float s) { m_timeScale = s; }
    float getTimeScale() const { return m_timeScale; }
    /// Current animation, or null.
    const Animation* getCurrent() const { return m_current.anim; }
    bool isCurrentLooping() const { return m_current.loop; }
    /// Seconds played of the current animation (scaled time, not wrapped).
    float getCurrentTime() const { return m_current.time; }
    std::size_t getQueuedCount() const { return m_queue.size(); }

private:
    struct Entry {
        const Animation* anim = nullptr;
        bool loop = false;
        float time = 0;
        float end = 0; ///< Scaled time at which the first queued entry takes over.
    };
    void scheduleHandover();

    std::shared_ptr<const SkeletonData> m_data;
    Entry m_current;
    std::vector<Entry> m_queue;
    float m_timeScale = 1;
};

} // namespace engine
