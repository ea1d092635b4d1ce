/*
 * Plays a skeleton animation as a scene node and draws it as textured quads. create() loads the
 * skeleton, the atlas and its page textures, and the constructor resolves every attachment to its
 * atlas region once. Each update() advances the animation state, applies it to the skeleton and
 * recomputes the bones' world transforms, which draw() then reads. m_regions runs parallel to the
 * slots and their attachments, and m_pages to the atlas pages, so these lists must keep their
 * order and length.
 */
#include "engine/skeleton_animation.h"

#include "engine/director.h"
#include "engine/file_fault.h"
#include "engine/log.h"
#include "text_file.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace engine {

namespace {

using detail::folderOf;
using detail::isAbsolutePath;
using detail::readWholeFile;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Clamping first keeps the result within 0 to 255; 0.5 gives 127.5, which rounds to 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

// The caller gets a node even when files are missing or broken: each failure is logged and an
// empty skeleton or atlas is used in its place.
RefPtr<SkeletonAnimation> SkeletonAnimation::create(const std::string& skeletonFile, const std::string& atlasFile,
                                                    float scale) {
    // Stays in use when the skeleton file cannot be read or parsed.
    std::shared_ptr<const SkeletonData> data = std::make_shared<const SkeletonData>();
    TextureCache& cache = Director::instance().getTextureCache();
    std::string text;
    const std::string skeletonPath = cache.pathFor(skeletonFile);
    if (!readWholeFile(skeletonPath, text)) {
        logFileFault("skeleton", skeletonPath, "", "the skeleton is empty");
    } else if (SkeletonDataResult r = parseSkeletonData(text); !r.ok) {
        logFileFault("skeleton", skeletonPath, r.error, "the skeleton is empty");
    } else {
        data = std::move(r.data);
    }

    Atlas atlas;
    std::vector<RefPtr<Texture>> pages;
    const std::string atlasPath = cache.pathFor(atlasFile);
    bool atlasRead = false;
    if (!readWholeFile(atlasPath, text)) {
        logFileFault("atlas", atlasPath, "", "nothing of the skeleton is drawn");
    } else if (AtlasResult r = parseAtlas(text); !r.ok) {
        logFileFault("atlas", atlasPath, r.error, "nothing of the skeleton is drawn");
    } else {
        atlas = std::move(r.atlas);
        atlasRead = true;
    }
    for (const AtlasPage& page : atlas.pages) {
        RefPtr<Texture> t;
        const std::string beside = isAbsolutePath(page.file) ? page.file : folderOf(atlasFile) + page.file;
        t = cache.tryAddImage(beside);
        // A page is looked for beside the atlas first, then under its name exactly as the atlas
        // gives it.
        if (!t && beside != page.file) t = cache.tryAddImage(page.file);
        if (!t)
            logFileFault("atlas", cache.pathFor(beside), "",
                         "the regions of " + printable(atlasPath, 200) + " on it are not drawn");
        // A page that failed is pushed as null, because a region finds its texture by page index.
        pages.push_back(t);
    }

    auto node = makeRef<SkeletonAnimation>(std::move(data), std::move(atlas), std::move(pages), scale);
    // One line for all attachments whose regions are missing, naming the first.
    std::size_t missing = 0;
    std::string first;
    // Asks the atlas again and does not count the nulls in m_regions, since those also cover
    // regions whose page failed to load, and these were logged above.
    for (std::size_t s = 0; s < node->m_data->slots.size(); ++s)
        for (std::size_t a = 0; a < node->m_regions[s].size(); ++a)
            if (!node->m_atlas.find(node->m_data->slots[s].attachments[a].region)) {
                if (missing++ == 0) first = node->m_data->slots[s].attachments[a].region;
            }
    // Without an atlas every region is missing, as its own line said.
    if (missing && atlasRead)
        logFileFault("atlas", atlasPath,
                     std::to_string(missing) + " attachment(s) of " + skeletonPath +
                         " name regions missing from it (first: \"" + first + "\")",
                     "they are not drawn");
    return node;
}

// Null data is replaced by an empty skeleton. m_skeleton and m_state are built from m_data because
// the parameter has been moved from by then, so m_data must stay declared ahead of them in the
// class.
SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data, Atlas atlas,
                                     std::vector<RefPtr<Texture>> pages, float scale)
    : m_data(data ? std::move(data) : std::make_shared<const SkeletonData>()), m_atlas(std::move(atlas)),
      m_pages(std::move(pages)), m_scale(scale), m_skeleton(m_data), m_state(m_data) {
    // A shorter list is filled up with nulls, so the page index used below stays in range.
    m_pages.resize(m_atlas.pages.size());
    m_regions.resize(m_data->slots.size());
    for (std::size_t s = 0; s < m_data->slots.size(); ++s) {
        for (const RegionAttachment& a : m_data->slots[s].attachments) {
            const AtlasRegion* r = m_atlas.find(a.region);
            if (r && !m_pages[static_cast<std::size_t>(r->page)]) r = nullptr; // its page is missing
            // Null is stored too, so that the position in m_regions[s] equals the attachment's
            // index in its slot.
            m_regions[s].push_back(r);
        }
    }
    // Gives the bones valid world transforms in case draw() runs before the first update().
    pose();
}

// Only the state changes here; the skeleton shows it from the next update().
bool SkeletonAnimation::setAnimation(const std::string& name, bool loop) {
    if (m_state.setAnimation(name, loop)) return true;
    log("skeleton: no animation \"%s\"", name.c_str());
    return false;
}

bool SkeletonAnimation::addAnimation(const std::string& name, bool loop) {
    if (m_state.addAnimation(name, loop)) return true;
    log("skeleton: no animation \"%s\"", name.c_str());
    return false;
}

// The skeleton itself is not touched and keeps its last pose here.
void SkeletonAnimation::clearTracks() { m_state.clearTracks(); }

void SkeletonAnimation::setToSetupPose() {
    m_skeleton.setToSetupPose();
    // draw() reads the world transforms, so they have to follow the reset. Whatever m_state still
    // plays is applied again at the next update().
    m_skeleton.updateWorldTransform();
}

std::string SkeletonAnimation::getCurrentAnimation() const {
    const Animation* a = m_state.getCurrent();
    return a ? a->name : std::string();
}

// Null means there is nothing to draw: the slot does not exist, it shows no attachment (a negative
// index), or its region or page is missing.
const AtlasRegion* SkeletonAnimation::regionForSlot(std::size_t slot) const {
    if (slot >= m_skeleton.getSlots().size()) return nullptr;
    const int a = m_skeleton.getSlots()[slot].attachment;
    if (a < 0) return nullptr;
    return m_regions[slot][static_cast<std::size_t>(a)];
}

void SkeletonAnimation::attachToRunningScene() {
    Node::attachToRunningScene();
    // Registered each time the node joins a running scene, so its owner need not call update().
    schedule([this](float dt) { update(dt); }, 0, "skeleton");
}

// World transforms derive from the local pose that apply() writes, so this order matters.
void SkeletonAnimation::pose() {
    m_state.apply(m_skeleton);
    m_skeleton.updateWorldTransform();
}

void SkeletonAnimation::update(float dt) {
    m_state.update(dt);
    pose();
}

// Slots are drawn in their stored order, later ones over earlier ones. Neighbouring quads on the
// same page share one drawQuads call; the order is not changed to save calls, so slots on pages A,
// A, B, A take three.
void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity) {
    // The scale acts on skeleton points first, then the node's own transform.
    const AffineTransform world = toWorld * AffineTransform::scaling(m_scale, m_scale);
    const float alpha = static_cast<float>(opacity) / 255.0f;
    const Texture* batchTexture = nullptr;
    m_vertices.clear();
    const auto flush = [&] {
        if (!m_vertices.empty()) renderer.drawQuads(batchTexture, m_vertices, BlendFunc::alpha());
        m_vertices.clear();
    };
    for (std::size_t s = 0; s < m_skeleton.getSlots().size(); ++s) {
        const AtlasRegion* region = regionForSlot(s);
        if (!region) continue;
        const Skeleton::Slot& slot = m_skeleton.getSlots()[s];
        // The index cannot be negative here, because regionForSlot() returned a region.
        const RegionAttachment& att = m_data->slots[s].attachments[static_cast<std::size_t>(slot.attachment)];
        const Texture* texture = m_pages[static_cast<std::size_t>(region->page)].get();
        if (texture != batchTexture) {
            // Must run before batchTexture changes, since the queued quads belong to the old page.
            // On the first quad the queue is empty and nothing is sent.
            flush();
            batchTexture = texture;
        }
        const AtlasPage& page = m_atlas.pages[static_cast<std::size_t>(region->page)];
        // Without a size in the skeleton file, the quad takes the region's size in atlas pixels.
        const float w = att.hasSize ? att.width : static_cast<float>(region->width);
        const float h = att.hasSize ? att.height : static_cast<float>(region->height);
        const float r = att.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        const BoneTransform& b = m_skeleton.getBones()[static_cast<std::size_t>(m_data->slots[s].bone)].world;
        // Texture coordinates are fractions of the page: x 64 and width 32 on a page 256 wide give
        // u from 0.25 to 0.375.
        const float u0 = static_cast<float>(region->x) / static_cast<float>(page.width);
        const float u1 = static_cast<float>(region->x + region->width) / static_cast<float>(page.width);
        const float v0 = static_cast<float>(region->y) / static_cast<float>(page.height);
        const float v1 = static_cast<float>(region->y + region->height) / static_cast<float>(page.height);
        // The node's opacity only scales alpha: slot alpha 0.5 at opacity 128 gives 64.
        const Color4B c{byte(slot.color.r), byte(slot.color.g), byte(slot.color.b), byte(slot.color.a * alpha)};
        // Corners run from bottom left counter-clockwise around the attachment's centre, with y
        // up. Atlas rows count downwards, so the two bottom corners take v1, the larger v.
        const float xs[4] = {-w / 2, w / 2, w / 2, -w / 2};
        const float ys[4] = {-h / 2, -h / 2, h / 2, h / 2};
        const float us[4] = {u0, u1, u1, u0};
        const float vs[4] = {v1, v1, v0, v0};
        for (int i = 0; i < 4; ++i) {
            // Attachment space (rotation clockwise) -> bone space -> skeleton space -> window.
            const float ax = att.x + xs[i] * cs + ys[i] * sn;
            // At a rotation of 90 the offset (1, 0) becomes (0, -1) from the attachment's
            // position.
            const float ay = att.y - xs[i] * sn + ys[i] * cs;
            const Point p(b.a * ax + b.b * ay + b.tx, b.c * ax + b.d * ay + b.ty);
            m_vertices.push_back({world.apply(p), us[i], vs[i], c});
        }
    }
    // The last run has no page change after it to send it.
    flush();
}

} // namespace engine
