#pragma once

// Skeleton data, read from our JSON skeleton format: bones, slots, attachments and animations.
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

} // namespace engine
