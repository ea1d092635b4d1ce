/*
 * Turns a rig description and one SVG drawing into skeleton JSON, a text atlas and a packed PNG
 * page, then can draw poses back from those files. Each public function starts with loadRig, so
 * they share the same checks and the same parsed document. buildRig validates names, measures the
 * parts, packs them, paints the page and writes the three files last. writePoseSheets reads those
 * files from the output folder, so it has to run after buildRig; its CairoQuads turns the engine's
 * draw calls into cairo painting. rigPainter needs no built files, because it paints the SVG
 * elements directly.
 */
#include "rig.hpp"

#include <engine/atlas.h>
#include <engine/renderer.h>
#include <engine/skeleton_animation.h>
#include <engine/skeleton_data.h>
#include <engine/texture.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <span>

namespace assetgen {

using nlohmann::json;

namespace {

// Holds the checked header values next to the whole parsed document. Bones, slots, attachments and
// animations stay in src as raw JSON, and the functions below walk them there.
struct Rig {
    fs::path dir;
    json src;
    std::string svg, page, atlas, jsonName;
    double originX = 0, originY = 0, pixelsPerPoint = 1;
};

// Checks the header fields and that the four sections exist, but not what the sections contain;
// buildRig does that. Problems found here are thrown as Error with the file label in front.
Rig loadRig(const fs::path& dir) {
    Rig r;
    r.dir = dir;
    const std::string label = "skeleton/rig.json";
    try {
        r.src = json::parse(readFile(dir / "rig.json"));
    } catch (const json::parse_error& e) {
        throw Error(label + ": not valid JSON: " + e.what());
    }
    // Tests for the key before indexing, because operator[] on a non-const json object would
    // insert a null for a missing key instead of failing. The returned reference points into
    // r.src.
    auto need = [&](const char* key) -> const json& {
        if (!r.src.contains(key)) throw Error(label + ": missing \"" + std::string(key) + "\"");
        return r.src[key];
    };
    r.svg = need("svg").get<std::string>();
    r.page = need("page").get<std::string>();
    r.atlas = need("atlas").get<std::string>();
    r.jsonName = need("json").get<std::string>();
    const json& origin = need("origin");
    if (!origin.is_array() || origin.size() != 2) throw Error(label + ": \"origin\" must be [x, y] in SVG units");
    r.originX = origin[0].get<double>();
    r.originY = origin[1].get<double>();
    r.pixelsPerPoint = r.src.value("pixelsPerPoint", 1.0);
    // buildRig divides pixel sizes by this value, so zero must not get through.
    if (!(r.pixelsPerPoint > 0)) throw Error(label + ": \"pixelsPerPoint\" must be positive");
    // Later code indexes these sections through a const Rig, and the json library requires the key
    // to exist for a const operator[]. This check makes that indexing valid.
    for (const char* k : {"bones", "slots", "attachments", "animations"}) need(k);
    return r;
}

// SVG user units (y down) -> skeleton points (y up, origin at the feet).
Affine svgToSkeleton(const Rig& r) { return Affine::translate(-r.originX, -r.originY).then(Affine::scale(1, -1)); }

// One attachment on its way to the atlas. The measuring loop in buildRig fills everything except
// px and py, which packing sets. Both rectangles describe the same padded area, in SVG units and
// in page pixels.
struct Region {
    std::string name, id, slot;
    double x0 = 0, y0 = 0, w = 0, h = 0; // SVG rectangle
    int pw = 0, ph = 0, px = 0, py = 0;  // pixels on the page
};

} // namespace

// Gives the names in the same order as the RigOutputs of buildRig: JSON, atlas, page.
std::vector<std::string> rigOutputNames(const fs::path& dir) {
    const Rig r = loadRig(dir);
    return {r.jsonName, r.atlas, r.page};
}

// All validation and packing comes before the first write, so a rig rejected by these checks
// leaves the output folder as it was. Failures are reported by throwing Error.
RigOutputs buildRig(const fs::path& dir, const fs::path& out, SvgCache& cache) {
    const Rig r = loadRig(dir);
    const std::string label = "skeleton/rig.json";
    const SvgDoc& doc = cache.get(dir / r.svg);

    // Bone world positions in the set-up pose; set-up rotation and scale stay neutral so that
    // parts keep the place they have in the drawing.
    std::map<std::string, std::pair<double, double>> boneAt;
    // A single pass is enough because a parent has to be listed before its children. With nothing
    // in boneAt yet, the first bone cannot name a parent, so it has to be "root".
    for (const json& b : r.src["bones"]) {
        const std::string name = b.at("name").get<std::string>();
        if (b.value("rotation", 0.0) != 0.0 || b.value("scaleX", 1.0) != 1.0 || b.value("scaleY", 1.0) != 1.0)
            throw Error(label + ": bone \"" + name + "\" must have rotation 0 and scale 1 in the set-up pose");
        double x = b.value("x", 0.0), y = b.value("y", 0.0);
        if (b.contains("parent")) {
            const std::string parent = b["parent"].get<std::string>();
            if (!boneAt.count(parent))
                throw Error(label + ": bone \"" + name + "\" names parent \"" + parent + "\" before it is defined");
            // With neutral rotation and scale, a world position is the plain sum of the offsets up
            // the chain: a body at (100, 150) under a root at (0, 0), with a head at (0, 150)
            // under it, puts the head at (100, 300).
            x += boneAt[parent].first;
            y += boneAt[parent].second;
        } else if (name != "root") {
            throw Error(label + ": only \"root\" may have no parent (bone \"" + name + "\")");
        }
        if (boneAt.count(name)) throw Error(label + ": bone \"" + name + "\" defined twice");
        boneAt[name] = {x, y};
    }
    std::map<std::string, std::string> slotBone;
    std::set<std::string> attachmentNames;
    // Remembers which bone carries each slot, so that attachment centres can later be written
    // relative to that bone.
    for (const json& s : r.src["slots"]) {
        const std::string name = s.at("name").get<std::string>(), bone = s.at("bone").get<std::string>();
        if (!boneAt.count(bone)) throw Error(label + ": slot \"" + name + "\" names unknown bone \"" + bone + "\"");
        slotBone[name] = bone;
    }

    std::vector<Region> regions;
    // The section maps slot name to attachment name to SVG element id. The json library iterates
    // object keys in sorted order, so the order of regions, and of the atlas text, does not depend
    // on how the keys are arranged in rig.json.
    for (auto slot = r.src["attachments"].begin(); slot != r.src["attachments"].end(); ++slot) {
        if (!slotBone.count(slot.key())) throw Error(label + ": attachments for unknown slot \"" + slot.key() + "\"");
        for (auto att = slot->begin(); att != slot->end(); ++att) {
            Region g;
            g.name = att.key();
            g.slot = slot.key();
            g.id = att->get<std::string>();
            // The set spans all slots, because an atlas entry carries the attachment name without
            // its slot. Two slots therefore cannot reuse one name.
            if (!attachmentNames.insert(g.name).second)
                throw Error(label + ": attachment name \"" + g.name + "\" used twice (names are atlas regions)");
            if (!doc.hasElement(g.id))
                throw Error(label + ": attachment \"" + g.name + "\": no #" + g.id + " in " + r.svg);
            RsvgRectangle ink{};
            if (!doc.paintedRect(g.id, std::max(1.0, r.pixelsPerPoint), ink))
                throw Error(label + ": attachment \"" + g.name + "\": #" + g.id + " draws nothing");
            const double pad = 2.0;
            // Snaps the padded corner down to a whole SVG unit and rounds the pixel size up, so
            // the margin is never cut. Ink from 80 to 120 at one pixel per point gives x0 = 78 and
            // pw = 122 - 78 = 44.
            g.x0 = std::floor(ink.x - pad);
            g.y0 = std::floor(ink.y - pad);
            g.pw = static_cast<int>(std::ceil((ink.x + ink.width + pad - g.x0) * r.pixelsPerPoint));
            g.ph = static_cast<int>(std::ceil((ink.y + ink.height + pad - g.y0) * r.pixelsPerPoint));
            // Works the size back from the rounded pixels so that page and skeleton keep exactly
            // the same scale. At 1.5 pixels per point, 45 units need 67.5 pixels, become 68, and w
            // is 45.333 rather than 45.
            g.w = g.pw / r.pixelsPerPoint;
            g.h = g.ph / r.pixelsPerPoint;
            regions.push_back(g);
        }
    }
    // Has to follow the attachment loop, since it needs the complete set of names.
    for (const json& s : r.src["slots"])
        if (s.contains("attachment") && !attachmentNames.count(s["attachment"].get<std::string>()))
            throw Error(label + ": slot \"" + s["name"].get<std::string>() + "\" shows unknown attachment \"" +
                        s["attachment"].get<std::string>() + "\"");
    // Checks the names an animation refers to, not its key values, which are copied to the output
    // unread.
    for (auto anim = r.src["animations"].begin(); anim != r.src["animations"].end(); ++anim) {
        const std::string where = label + ": animation \"" + anim.key() + "\"";
        if (anim->contains("bones"))
            for (auto b = (*anim)["bones"].begin(); b != (*anim)["bones"].end(); ++b)
                if (!boneAt.count(b.key())) throw Error(where + " moves unknown bone \"" + b.key() + "\"");
        if (anim->contains("slots"))
            for (auto s = (*anim)["slots"].begin(); s != (*anim)["slots"].end(); ++s) {
                if (!slotBone.count(s.key())) throw Error(where + " names unknown slot \"" + s.key() + "\"");
                // A null name is accepted, since such a key refers to no attachment.
                if (s->contains("attachment"))
                    for (const json& k : (*s)["attachment"])
                        if (!k["name"].is_null() && !attachmentNames.count(k["name"].get<std::string>()))
                            throw Error(where + " shows unknown attachment \"" + k["name"].get<std::string>() + "\"");
            }
    }

    // Shelf packing, tallest first; the page grows in powers of two.
    std::vector<Region*> order;
    // Pointers let packing visit the parts by height while regions keeps its own order for output.
    // regions must not grow from here on, or the pointers would dangle.
    for (auto& g : regions) order.push_back(&g);
    // A stable sort keeps parts of equal height in their earlier order, so the same input gives
    // the same page layout.
    std::stable_sort(order.begin(), order.end(), [](const Region* a, const Region* b) { return a->ph > b->ph; });
    int pageW = 1024, pageH = 0;
    // Each round packs everything again from an empty page. A round is accepted when every part
    // fits the width and the height is at most twice the width; otherwise the width doubles.
    for (;;) {
        int x = 0, y = 0, shelf = 0;
        bool fits = true;
        for (Region* g : order) {
            // One part wider than the page spoils the whole round. Positions already assigned do
            // no harm, because the next round overwrites them.
            if (g->pw + 2 > pageW) {
                fits = false;
                break;
            }
            // Starts a new shelf below the tallest cell of the current one. On a 1024 px page, two
            // parts 600 px wide take 602 px each, and 1204 is too much, so the second goes to the
            // next shelf.
            if (x + g->pw + 2 > pageW) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            // The cell is two pixels larger than the part in both directions and the part sits one
            // pixel in, which leaves one clear pixel at the page edge and two between neighbours.
            g->px = x + 1;
            g->py = y + 1;
            x += g->pw + 2;
            shelf = std::max(shelf, g->ph + 2);
        }
        pageH = y + shelf;
        if (fits && pageH <= pageW * 2) break;
        pageW *= 2;
        // The test follows the doubling, so a width of 4096 still gets its own round before this
        // throws.
        if (pageW > 4096) throw Error(label + ": parts do not fit a 4096 px atlas page; lower \"pixelsPerPoint\"");
    }
    // Rounds the height up to a power of two, at least 64: 700 becomes 1024, and a rig without
    // attachments still gets a page. As the width is a power of two as well, the result stays
    // within twice the width.
    int pow2 = 64;
    while (pow2 < pageH) pow2 *= 2;
    pageH = pow2;

    Surface page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH));
    cairo_t* cr = cairo_create(page.get());
    std::string atlas = r.page + "\nsize: " + std::to_string(pageW) + ", " + std::to_string(pageH) + "\n";
    json skin = json::object();
    for (const Region& g : regions) {
        // The clip is set while coordinates are still page pixels and stays put when the matrix
        // changes. It keeps an element from painting over its neighbours, and the restore removes
        // clip and matrix before the next part.
        cairo_save(cr);
        cairo_rectangle(cr, g.px, g.py, g.pw, g.ph);
        cairo_clip(cr);
        // Applied left to right: the region's corner moves to zero, is scaled to pixels, then
        // moves to its place, so SVG (x0, y0) lands on page pixel (px, py).
        const Affine m = Affine::translate(-g.x0, -g.y0)
                             .then(Affine::scale(r.pixelsPerPoint, r.pixelsPerPoint))
                             .then(Affine::translate(g.px, g.py));
        cairo_set_matrix(cr, &m.m);
        doc.renderElement(cr, g.id);
        cairo_restore(cr);
        atlas += g.name + "\n  xy: " + std::to_string(g.px) + ", " + std::to_string(g.py) +
                 "\n  size: " + std::to_string(g.pw) + ", " + std::to_string(g.ph) + "\n";
        // Uses the rounded rectangle, not the ink, so the centre matches what was painted on the
        // page. For x0 = 78, w = 44, y0 = -302, h = 204 and a zero origin, the centre (100, -200)
        // flips to (100, 200); with the bone at (100, 150) the attachment is written as (0, 50).
        double cx = g.x0 + g.w / 2, cy = g.y0 + g.h / 2;
        svgToSkeleton(r).apply(cx, cy);
        // Both lookups hit existing entries, because slots and their bones were checked above, so
        // operator[] inserts nothing.
        const auto& bone = boneAt[slotBone[g.slot]];
        auto round3 = [](double v) { return std::round(v * 1000.0) / 1000.0; };
        skin[g.slot][g.name] = {{"x", round3(cx - bone.first)},
                                {"y", round3(cy - bone.second)},
                                {"width", round3(g.w)},
                                {"height", round3(g.h)}};
    }
    // Drawing has to be finished and flushed before the surface's pixels are read for encoding.
    cairo_destroy(cr);
    cairo_surface_flush(page.get());

    // Bones, slots and animations pass through as they were written in rig.json; the default skin
    // is the part computed here.
    json outJson = json::object();
    outJson["skeleton"] = r.src.value("skeleton", json::object());
    outJson["bones"] = r.src["bones"];
    outJson["slots"] = r.src["slots"];
    outJson["skins"] = {{"default", skin}};
    outJson["animations"] = r.src["animations"];

    writeIfChanged(out / r.page, encodePng(page.get()));
    writeIfChanged(out / r.atlas, atlas);
    writeIfChanged(out / r.jsonName, outJson.dump(1) + "\n");
    return RigOutputs{{r.jsonName, r.atlas, r.page}};
}

// The returned function shares ownership of the rig but holds a bare pointer to the document
// obtained from the cache, so that document must outlive the painter.
SkeletonPainter rigPainter(const fs::path& dir, SvgCache& cache) {
    auto rig = std::make_shared<Rig>(loadRig(dir));
    const SvgDoc* doc = &cache.get(dir / rig->svg);
    return [rig, doc](cairo_t* cr, const Affine& skeletonToCanvas) {
        const Affine m = svgToSkeleton(*rig).then(skeletonToCanvas);
        // Slots are painted in listed order, so a later slot covers an earlier one. A slot without
        // an attachment shows nothing in the set-up pose.
        for (const json& s : rig->src["slots"]) {
            if (!s.contains("attachment")) continue;
            const std::string slot = s["name"].get<std::string>(), att = s["attachment"].get<std::string>();
            const std::string id = rig->src["attachments"][slot][att].get<std::string>();
            cairo_save(cr);
            cairo_set_matrix(cr, &m.m);
            doc->renderElement(cr, id);
            cairo_restore(cr);
        }
    };
}

} // namespace assetgen

namespace assetgen {

namespace {

// Paints the quads the engine draws for a skeleton: each is a region of the atlas page, placed by
// the affine map its corners give (skeleton points, y up, then `toCell`), at the slot's opacity.
class CairoQuads final : public engine::Renderer {
public:
    // Borrows the context and the page surface, and both must outlive this object. The page size
    // is kept to turn the engine's 0..1 texture coordinates into pixels.
    CairoQuads(cairo_t* cr, cairo_surface_t* page, const Affine& toCell) : m_cr(cr), m_page(page), m_toCell(toCell) {
        m_pageW = cairo_image_surface_get_width(page);
        m_pageH = cairo_image_surface_get_height(page);
    }

    // Takes four vertices per quad and ignores an incomplete group at the end. The texture and
    // blend arguments are unused: the pixels come from m_page and are painted with the context's
    // current operator.
    void drawQuads(const engine::Texture*, std::span<const engine::Vertex> v, engine::BlendFunc) override {
        for (std::size_t i = 0; i + 3 < v.size(); i += 4) quad(&v[i]);
    }
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}

private:
    // Corners in the engine's order: bottom-left, bottom-right, top-right, top-left of the region.
    void quad(const engine::Vertex* c) {
        const double ax = c[0].u * m_pageW, ay = c[0].v * m_pageH; // the region's bottom-left pixel
        // Signed extents in page pixels. h is negative when the region's top has the smaller v.
        const double w = (c[1].u - c[0].u) * m_pageW, h = (c[3].v - c[0].v) * m_pageH;
        // A quad without area in the page would divide by zero below.
        if (w == 0 || h == 0) return;
        Affine toSkeleton;
        // The first column is how far the pose moves per page pixel along the bottom edge, the
        // second per pixel up the left edge. A 44-pixel edge spanning 44 points to the right gives
        // xx = 1 and yx = 0; turned a quarter counter-clockwise it gives 0 and 1.
        toSkeleton.m.xx = (c[1].position.x - c[0].position.x) / w;
        toSkeleton.m.yx = (c[1].position.y - c[0].position.y) / w;
        toSkeleton.m.xy = (c[3].position.x - c[0].position.x) / h;
        toSkeleton.m.yy = (c[3].position.y - c[0].position.y) / h;
        // Picks the offset that sends page pixel (ax, ay) exactly to the first corner.
        toSkeleton.m.x0 = c[0].position.x - toSkeleton.m.xx * ax - toSkeleton.m.xy * ay;
        toSkeleton.m.y0 = c[0].position.y - toSkeleton.m.yx * ax - toSkeleton.m.yy * ay;
        const Affine m = toSkeleton.then(m_toCell);
        cairo_save(m_cr);
        cairo_set_matrix(m_cr, &m.m);
        // The matrix is already set, so this rectangle is in page pixels and turns with the part.
        // It keeps the other regions of the page out, and min and abs handle negative extents.
        cairo_rectangle(m_cr, std::min(ax, ax + w), std::min(ay, ay + h), std::abs(w), std::abs(h));
        cairo_clip(m_cr);
        cairo_set_source_surface(m_cr, m_page, 0, 0);
        // Opacity is taken from the first corner for the whole quad, and the colour channels are
        // not applied.
        cairo_paint_with_alpha(m_cr, c[0].color.a / 255.0);
        cairo_restore(m_cr);
    }

    cairo_t* m_cr;
    cairo_surface_t* m_page;
    Affine m_toCell;
    int m_pageW = 0, m_pageH = 0;
};

// The skeleton and its atlas as the game reads them, with a stand-in texture of the page's size.
struct PoseSource {
    engine::RefPtr<engine::SkeletonAnimation> skeleton;
    std::string page; // the page picture's file name
};

// Runs the written files through the engine's own parsers and checks that each attachment's region
// is in the atlas, so a mismatch is reported here by name.
PoseSource readBack(const fs::path& out, const Rig& r) {
    const engine::SkeletonDataResult data = engine::parseSkeletonData(readFile(out / r.jsonName));
    if (!data.ok) throw Error(r.jsonName + ": " + data.error);
    engine::AtlasResult atlas = engine::parseAtlas(readFile(out / r.atlas));
    if (!atlas.ok) throw Error(r.atlas + ": " + atlas.error);
    // CairoQuads samples a single surface, so regions on a second page could not be drawn.
    if (atlas.atlas.pages.size() != 1) throw Error(r.atlas + ": the pose sheets draw from one page");
    for (const engine::SlotData& slot : data.data->slots)
        for (const engine::RegionAttachment& a : slot.attachments)
            if (!atlas.atlas.find(a.region)) throw Error(r.atlas + ": no region " + a.region);
    // Copied out first, because the atlas is moved into the animation below while the page's file
    // name is still needed.
    const engine::AtlasPage page = atlas.atlas.pages.front();
    // The texture carries just the page's size; the pixels for the sheets come from decoding the
    // PNG in writePoseSheets.
    std::vector<engine::RefPtr<engine::Texture>> pages{engine::makeRef<engine::Texture>(page.width, page.height)};
    return {engine::makeRef<engine::SkeletonAnimation>(data.data, std::move(atlas.atlas), std::move(pages), 1.0f),
            page.file};
}

} // namespace

// Draws one row per animation and one column per time. The output folder must already hold the
// files of the rig in dir.
void writePoseSheets(const fs::path& dir, const fs::path& out, const fs::path& review) {
    const Rig r = loadRig(dir);
    const PoseSource source = readBack(out, r);
    engine::SkeletonAnimation* girl = source.skeleton.get();
    const engine::SkeletonData& sk = girl->getSkeleton().getData();
    Surface page = decodePng(out / source.page);
    if (!page) throw Error(source.page + ": cannot be read back");

    // One entry per column, so the length has to match cols.
    const double times[] = {0.0, 0.4, 0.74, 1.0, 1.24, 1.64};
    const int cols = 6, cellW = 180, cellH = 330, labelW = 300, perSheet = 6;
    // skeleton points -> cell pixels: the title's scale (0.5 POSX, 0.5 POSY), one pixel per window point
    const double kx = 0.5 * kPosX, ky = 0.5 * kPosY;
    std::vector<std::string> names;
    for (const auto& [name, animation] : sk.animations) names.push_back(name);
    // The set-up pose takes the first row. Its label is not expected among the animations, so
    // findAnimation returns null for it and the row is drawn without a track.
    names.insert(names.begin(), "(set-up pose)");
    // Splits the rows into sheets of six: eight names give a full first sheet and a second one
    // just two rows (660 px) high.
    for (size_t first = 0, sheet = 1; first < names.size(); first += perSheet, ++sheet) {
        const size_t count = std::min<size_t>(perSheet, names.size() - first);
        Surface s(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, labelW + cols * cellW, static_cast<int>(count) * cellH));
        cairo_t* cr = cairo_create(s.get());
        cairo_set_source_rgb(cr, 0.97, 0.95, 0.99);
        cairo_paint(cr);
        for (size_t row = 0; row < count; ++row) {
            const std::string& name = names[first + row];
            const bool animated = sk.findAnimation(name) != nullptr;
            cairo_set_source_rgb(cr, 0.15, 0.1, 0.25);
            cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 13);
            cairo_move_to(cr, 8, static_cast<double>(row) * cellH + 24);
            cairo_show_text(cr, name.c_str());
            for (int c = 0; c < cols; ++c) {
                const double t = times[c];
                // Without an animation the pose is the same at every time, so one cell is enough.
                if (!animated && c > 0) break;
                // The pose the game shows at t: the animation from its start, held at its end.
                if (animated)
                    girl->setAnimation(name, false);
                else
                    girl->clearTracks();
                // Resets what the previous cell left behind before the new time is applied.
                // Because each cell restarts the animation, update gets the full time from the
                // start, not the step from the last column.
                girl->setToSetupPose();
                girl->update(static_cast<float>(t));
                // The skeleton's origin sits at the middle of the cell, 20 px above its bottom
                // edge, which leaves room for the time label. The first cell gives (390, 310).
                const double ox = labelW + c * cellW + cellW / 2.0, oy = (row + 1.0) * cellH - 20;
                cairo_set_source_rgb(cr, 0.5, 0.45, 0.6);
                cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
                cairo_set_font_size(cr, 11);
                cairo_move_to(cr, ox - 16, oy + 14);
                // Cuts the six decimals of to_string down to two: 0.740000 becomes 0.74.
                cairo_show_text(cr, (std::to_string(t).substr(0, 4) + " s").c_str());
                // The negative y scale turns the skeleton's y-up points into the picture's y-down
                // pixels.
                const Affine toCell = Affine::scale(kx, -ky).then(Affine::translate(ox, oy));
                CairoQuads quads(cr, page.get(), toCell);
                girl->visit(quads, engine::AffineTransform::identity(), 255);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(s.get());
        writeIfChanged(review / ("skeleton_poses_" + std::to_string(sheet) + ".png"), encodePng(s.get()));
    }
}

} // namespace assetgen
