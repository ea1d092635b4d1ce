/*
 * Poses a 2D bone hierarchy from keyed animations. AnimationState holds the playing animation and
 * a queue behind it: update advances its clock and swaps in queued entries, and apply writes the
 * pose for that clock into a Skeleton. Bone values are local to the parent, so after apply the
 * world matrices are out of date until updateWorldTransform runs. Bones, slots and timelines are
 * tied together by their index in the shared SkeletonData.
 */
#include "engine/skeleton_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Values of a keyed timeline at `t`: held before the first key and after the last, linear or
// stepped in between.
void sample(const std::vector<TimelineKey>& keys, float t, int count, float* out) {
    // Finds the first key later than t, so a key exactly at t already counts as reached, and of
    // several keys with the same time the last one wins. The keys must be sorted by time and there
    // must be at least one, because front() is read below.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const TimelineKey& k) { return v < k.time; });
    if (next == keys.begin()) {
        std::copy_n(keys.front().v, count, out);
        return;
    }
    const TimelineKey& a = *(next - 1);
    if (next == keys.end() || a.curve == CurveType::Stepped) {
        std::copy_n(a.v, count, out);
        return;
    }
    const TimelineKey& b = *next;
    const float span = b.time - a.time;
    // With a value of 10 at time 1 and 30 at time 3, t = 1.5 gives f = 0.25 and a result of 15.
    const float f = span > 0 ? (t - a.time) / span : 1.0f;
    for (int i = 0; i < count; ++i) out[i] = a.v[i] + (b.v[i] - a.v[i]) * f;
}

} // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    // Null data is replaced by an empty SkeletonData, so the other methods read m_data without
    // testing it.
    if (!m_data) m_data = std::make_shared<const SkeletonData>();
    m_bones.resize(m_data->bones.size());
    m_slots.resize(m_data->slots.size());
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        const BoneData& b = m_data->bones[i];
        Bone& p = m_bones[i];
        p.x = b.x;
        p.y = b.y;
        p.rotation = b.rotation;
        p.scaleX = b.scaleX;
        p.scaleY = b.scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].attachment = m_data->slots[i].attachment;
        m_slots[i].color = m_data->slots[i].color;
    }
}

void Skeleton::updateWorldTransform() {
    // A single forward pass works because a parent comes before its children in the array. A
    // parent stored after its child would still hold the matrix of the previous call when the
    // child reads it.
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        Bone& p = m_bones[i];
        // Positive rotation turns clockwise with y up.
        const float r = p.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        // The matrix maps x to a*x + b*y + tx and y to c*x + d*y + ty. At rotation 90 and scale 1,
        // the point (1, 0) lands on (0, -1) before the translation.
        const BoneTransform local{cs * p.scaleX, sn * p.scaleY, -sn * p.scaleX, cs * p.scaleY, p.x, p.y};
        const int parent = m_data->bones[i].parent;
        if (parent < 0) {
            p.world = local;
            continue;
        }
        const BoneTransform& w = m_bones[static_cast<std::size_t>(parent)].world;
        p.world = {w.a * local.a + w.b * local.c,          w.a * local.b + w.b * local.d,
                   w.c * local.a + w.d * local.c,          w.c * local.b + w.d * local.d,
                   w.a * local.tx + w.b * local.ty + w.tx, w.c * local.tx + w.d * local.ty + w.ty};
    }
}

// Rotation and translation keys are offsets added to the setup pose and scale keys are factors on
// it, while colours and attachments replace the slot's value. Repeated calls therefore do not
// accumulate, but anything without a timeline keeps what it held. Bone and slot indices are used
// unchecked and must fit the skeleton.
void applyAnimation(const Animation& anim, float time, Skeleton& skeleton) {
    const SkeletonData& data = skeleton.getData();
    for (const BoneTimeline& tl : anim.bones) {
        const BoneData& setup = data.bones[static_cast<std::size_t>(tl.bone)];
        Skeleton::Bone& bone = skeleton.getBones()[static_cast<std::size_t>(tl.bone)];
        float v[2];
        switch (tl.type) {
        case BoneTimeline::Type::Rotate:
            sample(tl.keys, time, 1, v);
            bone.rotation = setup.rotation + v[0];
            break;
        case BoneTimeline::Type::Translate:
            sample(tl.keys, time, 2, v);
            bone.x = setup.x + v[0];
            bone.y = setup.y + v[1];
            break;
        case BoneTimeline::Type::Scale:
            sample(tl.keys, time, 2, v);
            bone.scaleX = setup.scaleX * v[0];
            bone.scaleY = setup.scaleY * v[1];
            break;
        }
    }
    for (const SlotColorTimeline& tl : anim.colors) {
        float v[4];
        sample(tl.keys, time, 4, v);
        skeleton.getSlots()[static_cast<std::size_t>(tl.slot)].color = {v[0], v[1], v[2], v[3]};
    }
    for (const SlotAttachmentTimeline& tl : anim.attachments) {
        const auto next = std::upper_bound(tl.times.begin(), tl.times.end(), time);
        // Before its first key the timeline leaves the slot's attachment as it is, unlike sample,
        // which holds the first key backwards.
        if (next == tl.times.begin()) continue;
        const auto i = static_cast<std::size_t>(next - tl.times.begin() - 1);
        skeleton.getSlots()[static_cast<std::size_t>(tl.slot)].attachment = tl.attachments[i];
    }
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {}

// When a queued successor takes over: a non-looping animation at its end, a looping one at
// the end of the cycle it is playing.
void AnimationState::scheduleHandover() {
    // A looping animation of duration 2 at time 5 ends its cycle at (floor(2.5) + 1) * 2 = 6. A
    // zero duration takes the current time as its end, which avoids dividing by zero.
    const float d = m_current.anim->duration;
    if (!m_current.loop)
        m_current.end = d;
    else
        m_current.end = d > 0 ? (std::floor(m_current.time / d) + 1) * d : m_current.time;
}

bool AnimationState::setAnimation(std::string_view name, bool loop) {
    const Animation* anim = m_data ? m_data->findAnimation(name) : nullptr;
    // An unknown name leaves the current animation and the queue untouched.
    if (!anim) return false;
    m_queue.clear();
    m_current = {anim, loop, 0, 0};
    return true;
}

bool AnimationState::addAnimation(std::string_view name, bool loop) {
    const Animation* anim = m_data ? m_data->findAnimation(name) : nullptr;
    if (!anim) return false;
    if (!m_current.anim) {
        m_current = {anim, loop, 0, 0};
        return true;
    }
    // The end time matters only while something is waiting, so it is set when the first entry
    // joins the queue; later entries do not move it.
    if (m_queue.empty()) scheduleHandover();
    m_queue.push_back({anim, loop, 0, 0});
    return true;
}

void AnimationState::clearTracks() {
    m_current = {};
    m_queue.clear();
}

void AnimationState::update(float dt) {
    // The negated comparison also rejects a NaN dt, which would otherwise spoil the clock for
    // good.
    if (!m_current.anim || !(dt > 0) || !std::isfinite(dt)) return;
    m_current.time += dt * m_timeScale;
    // Hand over to queued animations, carrying the time left over.
    while (!m_queue.empty() && m_current.time >= m_current.end) {
        const float over = m_current.time - m_current.end;
        m_current = m_queue.front();
        m_queue.erase(m_queue.begin());
        m_current.time = over;
        // Runs after the leftover time is stored, since a looping animation's end depends on it:
        // with 2.5 left over and a duration of 1, the end becomes 3.
        if (!m_queue.empty()) scheduleHandover();
    }
}

void AnimationState::apply(Skeleton& skeleton) const {
    if (!m_current.anim) return;
    // Without this reset, bones and slots that this animation does not key would keep the pose of
    // the one before.
    skeleton.setToSetupPose();
    const float d = m_current.anim->duration;
    float t = 0;
    // A loop wraps, so time 5 with duration 2 samples at 1; a non-looping animation stays on its
    // last frame.
    if (d > 0) t = m_current.loop ? std::fmod(m_current.time, d) : std::min(m_current.time, d);
    applyAnimation(*m_current.anim, t, skeleton);
}

} // namespace engine
