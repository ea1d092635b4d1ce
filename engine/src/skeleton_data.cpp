/*
 * Turns skeleton JSON into a SkeletonData in which parents, slots and attachments are referred to
 * by index instead of by name. Bones, slots, the default skin and animations are read in that
 * order, because each step looks up names the earlier ones stored. The first broken rule throws a
 * BadSkeleton through all the readers, and parseSkeletonData() turns it into an error text. The
 * helpers take a path such as bones[2] so that the text says where the trouble is.
 */
#include "engine/skeleton_data.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Limit on the absolute value of a number in the file; exactly 1e6 is still accepted.
constexpr double kMaxMagnitude = 1e6;

// Carries the error text from bad() to the catch in parseSkeletonData(); it must not leave this
// file.
struct BadSkeleton {
    std::string why;
};

// As it never returns, callers can use what they checked straight after the call, and curve() can
// end on it without a return value.
[[noreturn]] void bad(std::string why) { throw BadSkeleton{std::move(why)}; }

// A missing key and an explicit null both give the fallback, while a number written as a string is
// refused. The range is checked as a double, before a huge value could overflow the float.
float number(const json& obj, const char* key, float fallback, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) bad(where + "." + key + " is not a number");
    const double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) bad(where + "." + key + " is out of range");
    return static_cast<float>(v);
}

// Null stands for a missing key or a JSON null; a wrong type throws. The pointer leads into obj
// and lives only as long as the document. The message knows three types, so asking for one other
// than object, array or string would describe it wrongly.
const json* member(const json& obj, const char* key, json::value_t type, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (it->type() != type) {
        const char* want = type == json::value_t::object  ? "an object"
                           : type == json::value_t::array ? "an array"
                                                          : "a string";
        bad(where + "." + key + " is not " + want);
    }
    return &*it;
}

// Missing, null and "" all come back empty, so callers cannot tell them apart.
std::string text(const json& obj, const char* key, const std::string& where) {
    const json* s = member(obj, key, json::value_t::string, where);
    return s ? s->get<std::string>() : std::string();
}

// Limits each list on its own, not the total over the file; a list of exactly the maximum passes.
void checkCount(std::size_t n, const std::string& where) {
    if (n > kMaxSkeletonItems) bad(where + " has more than " + std::to_string(kMaxSkeletonItems) + " entries");
}

// Returns -1 for anything that is not a hex digit; 'b' gives 11.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes six or eight hex digits, without a prefix. Six leave alpha at 1: "ff8000" becomes 1,
// 128/255 (about 0.502), 0 and 1.
SkeletonColor colour(const json& v, const std::string& where) {
    if (!v.is_string()) bad(where + " is not a colour string");
    const std::string s = v.get<std::string>();
    if (s.size() != 8 && s.size() != 6) bad(where + " is not rrggbbaa hex");
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < s.size() / 2; ++i) {
        const int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) bad(where + " is not rrggbbaa hex");
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

// No curve means linear. Any other form, such as an array of control points, is refused and not
// approximated.
CurveType curve(const json& key, const std::string& where) {
    const auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return CurveType::Linear;
    if (it->is_string() && *it == "stepped") return CurveType::Stepped;
    if (it->is_string() && *it == "linear") return CurveType::Linear;
    bad(where + ".curve must be \"stepped\" or \"linear\"");
}

// Reads the keys array of one timeline; `read` fills the values of each key.
template <typename Read>
std::vector<TimelineKey> keys(const json& arr, const std::string& where, float& lastTime, Read read) {
    if (!arr.is_array()) bad(where + " is not an array");
    checkCount(arr.size(), where);
    std::vector<TimelineKey> out;
    out.reserve(arr.size());
    // Times may repeat but not go back: 0, 0.5, 0.5 passes and 0, 0.5, 0.4 is refused.
    float prev = 0;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& k = arr[i];
        if (!k.is_object()) bad(at + " is not an object");
        TimelineKey key;
        key.time = number(k, "time", 0, at);
        if (key.time < 0) bad(at + ".time is negative");
        if (key.time < prev) bad(at + ".time is before the key ahead of it");
        prev = key.time;
        key.curve = curve(k, at);
        // Called exactly once per key and in order; the attachment timeline counts on this to
        // collect its own list beside the keys.
        read(k, key, at);
        out.push_back(key);
    }
    // The keys are in time order, so the last one is the latest. Timelines of one animation share
    // lastTime, which ends up as the latest key of them all.
    if (!out.empty()) lastTime = std::max(lastTime, out.back().time);
    return out;
}

// A parent must already be in d.bones, so its index is always lower than its child's. That rules
// out cycles and lets a single pass over the bones meet parents before children.
void readBones(const json& root, SkeletonData& d) {
    const json* bones = member(root, "bones", json::value_t::array, "skeleton");
    if (!bones || bones->empty()) bad("no bones");
    checkCount(bones->size(), "bones");
    for (std::size_t i = 0; i < bones->size(); ++i) {
        const std::string at = "bones[" + std::to_string(i) + "]";
        const json& b = (*bones)[i];
        if (!b.is_object()) bad(at + " is not an object");
        BoneData bone;
        bone.name = text(b, "name", at);
        if (bone.name.empty()) bad(at + " has no name");
        // Names are the only link from slots and animations to a bone, so they must be unique.
        if (d.findBone(bone.name) >= 0) bad("bone \"" + bone.name + "\" is named twice");
        const std::string parent = text(b, "parent", at);
        // A bone without a parent keeps the default parent value; more than one such bone is
        // accepted.
        if (!parent.empty()) {
            bone.parent = d.findBone(parent);
            if (bone.parent < 0)
                bad("bone \"" + bone.name + "\" names parent \"" + parent + "\" which is not an earlier bone");
        }
        bone.x = number(b, "x", 0, at);
        bone.y = number(b, "y", 0, at);
        bone.rotation = number(b, "rotation", 0, at);
        // Scale falls back to 1 and the other values to 0, so an omitted field changes nothing.
        bone.scaleX = number(b, "scaleX", 1, at);
        bone.scaleY = number(b, "scaleY", 1, at);
        d.bones.push_back(std::move(bone));
    }
}

// setupNames gets one entry per slot, empty ones included, and stays parallel to d.slots. The
// names cannot be resolved yet, as the attachments only arrive in readSkin().
void readSlots(const json& root, SkeletonData& d, std::vector<std::string>& setupNames) {
    const json* slots = member(root, "slots", json::value_t::array, "skeleton");
    if (!slots) return;
    checkCount(slots->size(), "slots");
    for (std::size_t i = 0; i < slots->size(); ++i) {
        const std::string at = "slots[" + std::to_string(i) + "]";
        const json& s = (*slots)[i];
        if (!s.is_object()) bad(at + " is not an object");
        SlotData slot;
        slot.name = text(s, "name", at);
        if (slot.name.empty()) bad(at + " has no name");
        if (d.findSlot(slot.name) >= 0) bad("slot \"" + slot.name + "\" is named twice");
        const std::string bone = text(s, "bone", at);
        // A slot that names no bone fails here as well, since no stored bone has an empty name.
        slot.bone = d.findBone(bone);
        if (slot.bone < 0) bad("slot \"" + slot.name + "\" names missing bone \"" + bone + "\"");
        setupNames.push_back(text(s, "attachment", at));
        // Fetched without member(), because colour() makes its own type check and error text.
        if (const auto c = s.find("color"); c != s.end() && !c->is_null()) slot.color = colour(*c, at + ".color");
        d.slots.push_back(std::move(slot));
    }
}

// Works in two passes: it first fills the slots' attachments, then turns each setup name into an
// index. The second pass also runs for a file without skins, so a slot that shows an attachment
// nobody defined is still reported.
void readSkin(const json& root, SkeletonData& d, const std::vector<std::string>& setupNames) {
    if (const json* skins = member(root, "skins", json::value_t::object, "skeleton")) {
        // Other skins are passed over without an error.
        if (const json* def = member(*skins, "default", json::value_t::object, "skins")) {
            for (const auto& [slotName, atts] : def->items()) {
                const int si = d.findSlot(slotName);
                if (si < 0) bad("skins.default names missing slot \"" + slotName + "\"");
                if (!atts.is_object()) bad("skins.default." + slotName + " is not an object");
                checkCount(atts.size(), "skins.default." + slotName);
                SlotData& slot = d.slots[static_cast<std::size_t>(si)];
                // The JSON library iterates object members in name order, not file order, so
                // attachment indices follow the sorted names. Look them up with findAttachment()
                // and do not assume a position.
                for (const auto& [attName, a] : atts.items()) {
                    const std::string at = "skins.default." + slotName + "." + attName;
                    if (!a.is_object()) bad(at + " is not an object");
                    const std::string type = text(a, "type", at);
                    // A missing type counts as a region.
                    if (!type.empty() && type != "region")
                        bad(at + " has type \"" + type + "\"; only regions are drawn");
                    RegionAttachment r;
                    r.name = attName;
                    r.region = text(a, "region", at);
                    // An attachment named like its region can leave the region out.
                    if (r.region.empty()) r.region = attName;
                    r.x = number(a, "x", 0, at);
                    r.y = number(a, "y", 0, at);
                    r.rotation = number(a, "rotation", 0, at);
                    r.hasSize = a.contains("width") || a.contains("height");
                    r.width = number(a, "width", 0, at);
                    r.height = number(a, "height", 0, at);
                    slot.attachments.push_back(std::move(r));
                }
            }
        }
    }
    for (std::size_t i = 0; i < d.slots.size(); ++i) {
        SlotData& slot = d.slots[i];
        // The slot starts out with its default attachment value.
        if (setupNames[i].empty()) continue;
        slot.attachment = slot.findAttachment(setupNames[i]);
        if (slot.attachment < 0)
            bad("slot \"" + slot.name + "\" shows attachment \"" + setupNames[i] + "\" which is not in skins.default");
    }
}

// Needs d to hold its bones, slots and attachments already, since timelines store their indices. A
// name that cannot be found throws, which rejects the whole file and not just this animation.
Animation readAnimation(const std::string& name, const json& a, const SkeletonData& d) {
    const std::string at = "animations." + name;
    if (!a.is_object()) bad(at + " is not an object");
    Animation anim;
    anim.name = name;
    // Every keys() call below raises this to its latest key time.
    float last = 0;
    if (const json* bones = member(a, "bones", json::value_t::object, at)) {
        checkCount(bones->size(), at + ".bones");
        for (const auto& [boneName, tls] : bones->items()) {
            const std::string bat = at + ".bones." + boneName;
            const int bi = d.findBone(boneName);
            if (bi < 0) bad("animation \"" + name + "\" names missing bone \"" + boneName + "\"");
            if (!tls.is_object()) bad(bat + " is not an object");
            for (const auto& [type, arr] : tls.items()) {
                BoneTimeline tl;
                tl.bone = bi;
                const std::string tat = bat + "." + type;
                if (type == "rotate") {
                    tl.type = BoneTimeline::Type::Rotate;
                    tl.keys = keys(arr, tat, last, [](const json& k, TimelineKey& key, const std::string& w) {
                        // Rotation uses only the first value of a key; translate and scale use
                        // two.
                        key.v[0] = number(k, "angle", 0, w);
                    });
                } else if (type == "translate" || type == "scale") {
                    // An axis left out of a key means no scaling (1) or no shift (0), so a scale
                    // key with only x 2 gives 2 and 1.
                    const float fallback = type == "scale" ? 1.0f : 0.0f;
                    tl.type = type == "scale" ? BoneTimeline::Type::Scale : BoneTimeline::Type::Translate;
                    tl.keys = keys(arr, tat, last, [fallback](const json& k, TimelineKey& key, const std::string& w) {
                        key.v[0] = number(k, "x", fallback, w);
                        key.v[1] = number(k, "y", fallback, w);
                    });
                } else {
                    bad(tat + ": unknown bone timeline (rotate, translate or scale)");
                }
                // A timeline without keys is dropped, so code that plays the animation does not
                // meet an empty one.
                if (!tl.keys.empty()) anim.bones.push_back(std::move(tl));
            }
        }
    }
    if (const json* slots = member(a, "slots", json::value_t::object, at)) {
        checkCount(slots->size(), at + ".slots");
        for (const auto& [slotName, tls] : slots->items()) {
            const std::string sat = at + ".slots." + slotName;
            const int si = d.findSlot(slotName);
            if (si < 0) bad("animation \"" + name + "\" names missing slot \"" + slotName + "\"");
            if (!tls.is_object()) bad(sat + " is not an object");
            const SlotData& slot = d.slots[static_cast<std::size_t>(si)];
            // The lambda below uses this reference because slotName is a structured binding, which
            // C++17 lambdas cannot capture.
            const std::string& slotLabel = slotName;
            for (const auto& [type, arr] : tls.items()) {
                const std::string tat = sat + "." + type;
                if (type == "color") {
                    SlotColorTimeline tl;
                    tl.slot = si;
                    tl.keys = keys(arr, tat, last, [](const json& k, TimelineKey& key, const std::string& w) {
                        const auto c = k.find("color");
                        // A key without a colour takes the default SkeletonColor.
                        const SkeletonColor col = c == k.end() ? SkeletonColor{} : colour(*c, w + ".color");
                        key.v[0] = col.r;
                        key.v[1] = col.g;
                        key.v[2] = col.b;
                        key.v[3] = col.a;
                    });
                    if (!tl.keys.empty()) anim.colors.push_back(std::move(tl));
                } else if (type == "attachment") {
                    SlotAttachmentTimeline tl;
                    tl.slot = si;
                    // Filled by the reader below with one entry per key, which keeps it as long as
                    // the list of times. Keys at 0 naming attachment 3 and at 0.5 with a null name
                    // give times 0, 0.5 and attachments 3, -1.
                    std::vector<int> picks;
                    const auto ks = keys(arr, tat, last, [&](const json& k, TimelineKey&, const std::string& w) {
                        const auto n = k.find("name");
                        if (n == k.end() || n->is_null()) {
                            // A negative index means that the slot shows nothing from this key on.
                            picks.push_back(-1);
                            return;
                        }
                        if (!n->is_string()) bad(w + ".name is not a string");
                        // Resolved within this slot only, as attachments of other slots have
                        // separate indices.
                        const int ai = slot.findAttachment(n->get<std::string>());
                        if (ai < 0)
                            bad(w + " names attachment \"" + n->get<std::string>() + "\" which slot \"" + slotLabel +
                                "\" lacks");
                        picks.push_back(ai);
                    });
                    for (const TimelineKey& k : ks) tl.times.push_back(k.time);
                    tl.attachments = std::move(picks);
                    if (!tl.times.empty()) anim.attachments.push_back(std::move(tl));
                } else {
                    bad(tat + ": unknown slot timeline (attachment or color)");
                }
            }
        }
    }
    // Without an explicit duration the animation ends at its latest key: timelines ending at 0.8
    // and 1.2 give 1.2.
    anim.duration = last;
    if (a.contains("duration")) {
        // A given duration wins even when it is shorter than the last key; null keeps the last
        // key's time.
        anim.duration = number(a, "duration", last, at);
        if (anim.duration < 0) bad(at + ".duration is negative");
    }
    return anim;
}

} // namespace

// Exact, case-sensitive comparison; the first match wins and -1 means none.
int SlotData::findAttachment(std::string_view n) const {
    for (std::size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == n) return static_cast<int>(i);
    return -1;
}

// readBones() calls this while the list is still growing, and so sees only the bones before the
// current one.
int SkeletonData::findBone(std::string_view n) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view n) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}

// The pointer leads into this object's map, so it must not outlive the skeleton data. Searching by
// string_view works only while the map's comparator accepts one directly.
const Animation* SkeletonData::findAnimation(std::string_view n) const {
    const auto it = animations.find(n);
    return it == animations.end() ? nullptr : &it->second;
}

// Never returns null data: on failure the result holds an empty skeleton, ok stays unset and error
// says why.
SkeletonDataResult parseSkeletonData(std::string_view text) {
    SkeletonDataResult r;
    r.data = std::make_shared<const SkeletonData>();
    json root;
    // Kept apart from the reading below so that broken syntax and wrong content get different
    // messages.
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        r.error = std::string("broken JSON: ") + e.what();
        return r;
    }
    try {
        if (!root.is_object()) bad("the top level is not an object");
        // Built on the side and handed to the result only after everything was read, so a failure
        // halfway leaves no partial skeleton behind.
        auto d = std::make_shared<SkeletonData>();
        if (const json* sk = member(root, "skeleton", json::value_t::object, "top level")) {
            d->width = number(*sk, "width", 0, "skeleton");
            d->height = number(*sk, "height", 0, "skeleton");
        }
        // Slots need the bones, the skin needs the slots, and animations need all three.
        readBones(root, *d);
        std::vector<std::string> setupNames;
        readSlots(root, *d, setupNames);
        readSkin(root, *d, setupNames);
        if (const json* anims = member(root, "animations", json::value_t::object, "top level")) {
            checkCount(anims->size(), "animations");
            for (const auto& [name, a] : anims->items()) d->animations.emplace(name, readAnimation(name, a, *d));
        }
        r.data = std::move(d);
        r.ok = true;
    } catch (const BadSkeleton& e) {
        // Holds only the first problem found, as reading stops there.
        r.error = e.why;
    } catch (const json::exception& e) {
        r.error = std::string("unexpected JSON content: ") + e.what();
    }
    return r;
}

} // namespace engine
