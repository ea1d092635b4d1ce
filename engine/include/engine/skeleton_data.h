#pragma once

// Skeleton data (read from our JSON skeleton format), its pose, and the animation state that
// drives the pose over explicit time steps. No scene graph: SkeletonAnimation wraps these.
// Units: points, y up; degrees, positive clockwise; seconds.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct BoneData {
    std::string name;
    int parent = -1; ///< Index of an earlier bone, or -1 for the root.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

/// A picture centred at (x, y) in its bone's space.
struct RegionAttachment {
    std::string name;
    std::string region; ///< Atlas region name.
    float x = 0, y = 0, rotation = 0;
    float width = 0, height = 0;
    bool hasSize = false; ///< False: draw at the region's pixel size.
};

struct SlotData {
    std::string name;
    int bone = 0;
    int attachment = -1; ///< Set-up attachment: index into `attachments`, or -1.
    SkeletonColor color;
    std::vector<RegionAttachment> attachments; ///< This slot's default-skin attachments.

    int findAttachment(std::string_view name) const;
};

enum class CurveType : std::uint8_t { Linear, Stepped };

struct TimelineKey {
    float time = 0;
    float v[4] = {0, 0, 0, 0}; ///< angle | x, y | r, g, b, a
    CurveType curve = CurveType::Linear;
};

struct BoneTimeline {
    enum class Type : std::uint8_t { Rotate, Translate, Scale };
    int bone = 0;
    Type type = Type::Rotate;
    std::vector<TimelineKey> keys;
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<TimelineKey> keys;
};

struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<int> attachments; ///< Index into the slot's attachments, or -1 for none.
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<SlotAttachmentTimeline> attachments;
};

struct SkeletonData {
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots; ///< In draw order.
    std::map<std::string, Animation, std::less<>> animations;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    bool empty() const { return bones.empty(); }
};

/// Most bones, slots, attachments per slot, animations, and keys per timeline a file may hold.
inline constexpr std::size_t kMaxSkeletonItems = 4096;

struct SkeletonDataResult {
    bool ok = false;
    std::shared_ptr<const SkeletonData> data; ///< Never null; empty on failure.
    std::string error;
};

/// Parses the text of a JSON skeleton.
[[nodiscard]] SkeletonDataResult parseSkeletonData(std::string_view json);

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

    const SkeletonData& data() const { return *m_data; }
    std::vector<Bone>& bones() { return m_bones; }
    const std::vector<Bone>& bones() const { return m_bones; }
    std::vector<Slot>& slots() { return m_slots; }
    const std::vector<Slot>& slots() const { return m_slots; }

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
    float timeScale() const { return m_timeScale; }
    /// Current animation, or null.
    const Animation* current() const { return m_current.anim; }
    bool currentLoops() const { return m_current.loop; }
    /// Seconds played of the current animation (scaled time, not wrapped).
    float currentTime() const { return m_current.time; }
    std::size_t queued() const { return m_queue.size(); }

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
