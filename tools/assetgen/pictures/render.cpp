/*
 * Renders elements of SVG files into cairo surfaces and arranges the results on review screens and
 * contact sheets. SvgDoc parses a file after inlineTwemoji has expanded its emoji references, and
 * SvgCache keeps the parsed documents for renderPicture. composePreview walks its layers through
 * drawLayers, asking a callback for picture surfaces; PreviewPictures can supply these, rendering
 * other groups' pictures on demand. Placement is a chain of Affine steps applied left to right,
 * and chains that start from image pixels begin with a flip, since pixels run y down and picture
 * space y up. Failures throw Error, while a badly placed picture just adds a warning.
 */
#include "render.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <sstream>

namespace assetgen {

namespace {

// The name must follow a blank or the start of the tag, so asking for "width" does not match
// inside "stroke-width". It goes into the pattern unescaped and must hold no regex characters. A
// missing attribute and an empty one both give an empty string.
std::string attr(const std::string& tag, const std::string& name) {
    const std::regex re("(?:^|\\s)" + name + "\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    std::smatch m;
    if (std::regex_search(tag, m, re)) return m[2].matched ? m[2].str() : m[3].str();
    return {};
}

// Takes ownership of the error and frees it, so the caller must not use it afterwards.
std::string gerror(GError* err) {
    std::string s = err ? err->message : "unknown error";
    if (err) g_error_free(err);
    return s;
}

} // namespace

std::string inlineTwemoji(const std::string& svgText, const fs::path& twemojiDir, const std::string& label) {
    static const std::regex imageTag(R"(<image\b[^>]*?(?:xlink:)?href\s*=\s*["']twemoji:([0-9a-fA-F-]+)["'][^>]*?/>)");
    std::string out;
    auto begin = svgText.cbegin();
    std::smatch m;
    // Text between matches is copied unchanged and the search resumes after each tag, so inserted
    // emoji content is not searched again. The pattern matches self-closing image tags.
    while (std::regex_search(begin, svgText.cend(), m, imageTag)) {
        out.append(begin, m[0].first);
        const std::string tag = m[0].str();
        const std::string code = m[1].str();
        const fs::path emoji = twemojiDir / (code + ".svg");
        if (!fs::exists(emoji))
            throw Error(
                label + ": twemoji:" + code + " not found at " + emoji.string() +
                (fs::exists(twemojiDir) ? "" : " (run scripts/setup.sh to install tools/assetgen/node_modules)"));
        const std::string text = readFile(emoji);
        // Keeps what lies between the end of the first svg tag and the last closing one, dropping
        // the XML prolog and the outer element. The check below rejects files without such a pair,
        // a missing opening tag being passed on as npos.
        const auto open = text.find("<svg");
        const auto openEnd = open == std::string::npos ? open : text.find('>', open);
        const auto close = text.rfind("</svg>");
        if (openEnd == std::string::npos || close == std::string::npos || close < openEnd)
            throw Error(emoji.string() + ": not an SVG file");
        std::string group = "<g";
        // These attributes go on a wrapping group, so the transform and effects act on the emoji
        // as a whole and the image's id still finds it when elements are rendered by id.
        for (const char* a : {"id", "transform", "opacity", "style", "class", "filter", "clip-path", "mask"}) {
            const std::string v = attr(tag, a);
            if (!v.empty()) group += std::string(" ") + a + "=\"" + v + "\"";
        }
        group += "><svg viewBox=\"0 0 36 36\"";
        // Placement goes on the nested svg, whose viewBox maps 36 x 36 emoji units into the box: a
        // width and height of 72 doubles the emoji's size.
        for (const char* a : {"x", "y", "width", "height", "preserveAspectRatio"}) {
            const std::string v = attr(tag, a);
            if (!v.empty()) group += std::string(" ") + a + "=\"" + v + "\"";
        }
        group += ">";
        group.append(text, openEnd + 1, close - openEnd - 1);
        group += "</svg></g>";
        out += group;
        begin = m[0].second;
    }
    out.append(begin, svgText.cend());
    return out;
}

SvgDoc::SvgDoc(const fs::path& path, const fs::path& twemojiDir) : m_path(path) {
    if (!fs::exists(path)) throw Error(path.string() + ": SVG file not found");
    const std::string text = inlineTwemoji(readFile(path), twemojiDir, path.string());
    GError* err = nullptr;
    // The stream neither copies nor frees the text, so the string must outlive the parse below.
    GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
    // The base file lets relative references inside the SVG resolve against its own location.
    GFile* base = g_file_new_for_path(path.c_str());
    m_handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAG_UNLIMITED, nullptr, &err);
    g_object_unref(base);
    g_object_unref(stream);
    if (!m_handle) throw Error(path.string() + ": cannot parse SVG: " + gerror(err));
    // Fixes how physical units convert: one inch is 96 pixels. It has to be set before the sizes
    // are read.
    rsvg_handle_set_dpi(m_handle, 96.0);

    gboolean hasW = false, hasH = false, hasVb = false;
    RsvgLength w{}, h{};
    rsvg_handle_get_intrinsic_dimensions(m_handle, &hasW, &w, &hasH, &h, &hasVb, &m_viewBox);
    // Without a viewBox, the pixel width and height stand in for it with the origin at 0, 0. Sizes
    // that cannot be turned into pixels, such as percentages, end in the error.
    if (!hasVb) {
        gdouble pw = 0, ph = 0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(m_handle, &pw, &ph))
            throw Error(path.string() + ": needs a viewBox (for example viewBox=\"0 0 768 1024\")");
        m_viewBox = RsvgRectangle{0, 0, pw, ph};
    }
}

SvgDoc::~SvgDoc() {
    if (m_handle) g_object_unref(m_handle);
}

bool SvgDoc::hasElement(const std::string& id) const { return rsvg_handle_has_sub(m_handle, ("#" + id).c_str()); }

// An unknown id or other measuring failure throws; false is kept for an element that exists but
// has no ink area. Passing the viewBox as the viewport gives the result in user units.
bool SvgDoc::inkRect(const std::string& id, RsvgRectangle& out) const {
    RsvgRectangle logical{};
    GError* err = nullptr;
    if (!rsvg_handle_get_geometry_for_layer(m_handle, ("#" + id).c_str(), &m_viewBox, &out, &logical, &err)) {
        throw Error(m_path.string() + ": cannot measure #" + id + ": " + gerror(err));
    }
    return out.width > 0 && out.height > 0;
}

// Draws the element into a bitmap of the whole viewBox and scans for painted pixels, so the result
// is exact to about one pixel, or 1 / pixelsPerUnit units. Paint outside the viewBox is not
// counted.
bool SvgDoc::paintedRect(const std::string& id, double pixelsPerUnit, RsvgRectangle& out) const {
    const int w = static_cast<int>(std::ceil(m_viewBox.width * pixelsPerUnit));
    const int h = static_cast<int>(std::ceil(m_viewBox.height * pixelsPerUnit));
    // At four bytes per pixel, the largest bitmap allowed takes 1 GiB.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) throw Error(m_path.string() + ": viewBox too large to measure");
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(s.get());
    // The viewBox origin moves to pixel 0, 0 before scaling; the other way round the offset would
    // be in the wrong units.
    const Affine m = Affine::translate(-m_viewBox.x, -m_viewBox.y).then(Affine::scale(pixelsPerUnit, pixelsPerUnit));
    cairo_set_matrix(cr, &m.m);
    renderElement(cr, id);
    cairo_destroy(cr);
    cairo_surface_flush(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    // Starts as an inverted box, so the first painted pixel sets all four edges and x1 stays -1
    // when nothing is painted.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        // ARGB32 pixels are native-endian words with alpha in the top byte, so the shift works on
        // either byte order. Even the faintest alpha counts here.
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return false;
    // The last column and row are inclusive, hence the + 1. At 2 pixels per unit, columns 10 to 19
    // give an x offset of 5 and a width of 5.
    out = RsvgRectangle{m_viewBox.x + x0 / pixelsPerUnit, m_viewBox.y + y0 / pixelsPerUnit,
                        (x1 + 1 - x0) / pixelsPerUnit, (y1 + 1 - y0) / pixelsPerUnit};
    return true;
}

// Using the viewBox as the viewport maps user units one to one, so the matrix already set on cr
// alone decides position and size.
void SvgDoc::renderElement(cairo_t* cr, const std::string& id) const {
    GError* err = nullptr;
    if (!rsvg_handle_render_layer(m_handle, cr, ("#" + id).c_str(), &m_viewBox, &err))
        throw Error(m_path.string() + ": cannot render #" + id + ": " + gerror(err));
}

const SvgDoc& SvgCache::get(const fs::path& path) {
    // Documents are held by pointer, so returned references stay valid as the map grows. If
    // parsing throws, the slot stays empty and the next call tries again.
    auto& slot = m_docs[path];
    if (!slot) slot = std::make_unique<SvgDoc>(path, m_twemoji);
    return *slot;
}

Surface renderPicture(const Picture& pic, const Manifest& owner, const std::vector<const Manifest*>& all,
                      SvgCache& cache, std::vector<std::string>& warnings) {
    const fs::path svgPath = owner.dir / pic.svg;
    if (!fs::exists(svgPath)) throw Error(pic.where + ": svg \"" + pic.svg + "\" not found in " + owner.dir.string());
    const SvgDoc& doc = cache.get(svgPath);
    if (!doc.hasElement(pic.id)) throw Error(pic.where + ": no element with id \"" + pic.id + "\" in " + pic.svg);

    // Output pixel (y down) -> picture space (y up) -> window points -> SVG user units.
    const Affine pixelToSvg =
        Affine::scale(1, -1).then(Affine::translate(0, pic.height)).then(pictureToWindow(pic, all)).then(windowToSvg());
    // Cairo wants the map from drawing coordinates to pixels, the reverse of the chain above. For
    // a picture 100 high, that chain takes pixel row 0 to y = 100 and row 100 to y = 0.
    const Affine svgToPixel = pixelToSvg.inverse();

    // Render with a margin round the picture, so that what falls outside it (after clips and
    // masks) can be reported, then keep the middle.
    const int mx = std::max(4, pic.width / 4), my = std::max(4, pic.height / 4);
    const int sw = pic.width + 2 * mx, sh = pic.height + 2 * my;
    Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh));
    cairo_t* cr = cairo_create(scratch.get());
    // The shift comes last, in output pixels, so the picture's corner lands at mx, my whatever its
    // scale or rotation.
    const Affine shifted = svgToPixel.then(Affine::translate(mx, my));
    cairo_set_matrix(cr, &shifted.m);
    doc.renderElement(cr, pic.id);
    cairo_destroy(cr);
    cairo_surface_flush(scratch.get());

    const unsigned char* data = cairo_image_surface_get_data(scratch.get());
    const int stride = cairo_image_surface_get_stride(scratch.get());
    int left = 0, right = 0, top = 0, bottom = 0;
    bool inside = false;
    for (int y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < sw; ++x) {
            if ((row[x] >> 24) < 8) continue; // ignore faint anti-aliasing
            // Coordinates relative to the picture, negative in the left and top margins. The faint
            // pixels skipped above do not count as inside either.
            const int px = x - mx, py = y - my;
            if (px >= 0 && px < pic.width && py >= 0 && py < pic.height) {
                inside = true;
                continue;
            }
            // Each edge keeps its largest overrun. px = -3 is 3 beyond the left, and px = width is
            // 1 beyond the right, hence the + 1. For edges the pixel does not cross the value is
            // zero or less and changes nothing.
            left = std::max(left, -px);
            right = std::max(right, px - pic.width + 1);
            top = std::max(top, -py);
            bottom = std::max(bottom, py - pic.height + 1);
        }
    }
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pic.width, pic.height));
    cr = cairo_create(surface.get());
    // The whole-pixel offset copies the middle as it is, without resampling, and the source
    // operator carries alpha over unchanged.
    cairo_set_source_surface(cr, scratch.get(), -mx, -my);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());

    if (!inside) {
        warnings.push_back(pic.where + ": #" + pic.id + " draws nothing inside its picture rectangle");
    } else {
        // A pixel or two outside is stroke or blur spill; more means the rectangle is off.
        const int slack = 2;
        std::ostringstream cut;
        auto edge = [&](const char* name, int v, int margin) {
            // An overrun that fills the margin may go on beyond it, so it is reported as a lower
            // bound: with a margin of 10, a spill of 10 reads ">=10".
            if (v > slack) cut << " " << name << " " << (v >= margin ? ">=" : "") << v;
        };
        edge("left", left, mx);
        edge("right", right, mx);
        edge("top", top, my);
        edge("bottom", bottom, my);
        if (!cut.str().empty())
            warnings.push_back(pic.where + ": #" + pic.id + " is cut off at its picture's edge by (px)" + cut.str() +
                               "; check \"at\", \"anchor\", \"scale\" and \"size\"");
    }
    return surface;
}

namespace {

// Cairo calls this once per chunk of output, so the bytes are appended; closure is the string
// passed by encodePng.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Fills everything within the current clip with the light colour, then adds dark squares up to w x
// h. Odd rows start one cell in: with 16-pixel cells, row 0 begins at x = 0 and row 1 at x = 16.
void checker(cairo_t* cr, int w, int h, int cell) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0.86, 0.86, 0.88);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.74, 0.74, 0.77);
    for (int y = 0; y < h; y += cell)
        for (int x = (y / cell) % 2 * cell; x < w; x += 2 * cell) cairo_rectangle(cr, x, y, cell, cell);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

std::string encodePng(cairo_surface_t* surface) {
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS)
        throw Error("PNG encoding failed");
    return bytes;
}

Surface decodePng(const fs::path& path) {
    Surface s(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo reports a missing or unreadable file through the surface's status instead of a null
    // pointer; callers get nullptr and must check for it.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

// The surface stays owned by the maps, so callers must not destroy it. Own pictures come first;
// others are rendered on first use and kept.
cairo_surface_t* PreviewPictures::surface(const Picture& pic) {
    if (auto it = m_own.find(pic.file); it != m_own.end()) return it->second.get();
    Surface& slot = m_others[pic.file];
    if (slot) return slot.get();
    for (const Manifest* m : m_all) {
        // Compares addresses, not names: pic must be the very object stored in a manifest, and a
        // copy would end in the error below.
        if (m->find(pic.file) != &pic) continue;
        std::vector<std::string> warnings; // reported when that group is built
        slot = renderPicture(pic, *m, m_all, m_cache, warnings);
        // Recorded so that filesRead can tell which other groups' files this preview depends on.
        m_read.insert(m->dir / "pictures.json");
        m_read.insert(m->dir / pic.svg);
        return slot.get();
    }
    throw Error(pic.where + ": not in any manifest");
}

namespace {

// Holds references, so it must not outlive the composePreview call that fills it.
struct PreviewPainters {
    const std::vector<const Manifest*>& all;
    const std::function<cairo_surface_t*(const Picture&)>& pictureSurface;
    const SkeletonPainter& skeleton;
};

// Draws layers whose window points map to the canvas by toCanvas (nodes nest).
void drawLayers(cairo_t* cr, const std::vector<PreviewLayer>& layers, const Affine& toCanvas,
                const PreviewPainters& with, const std::string& where) {
    // Counts from 1 for messages, and nested layers extend the name, as in "layer 2 layer 1".
    // Layers are painted in list order, later ones on top.
    int index = 0;
    for (const PreviewLayer& layer : layers) {
        ++index;
        const std::string lw = where + " layer " + std::to_string(index);
        if (layer.node) {
            // The game's layer: bottom-left corner at its position, scaled about the window centre.
            const double cx = kWindowW / 2, cy = kWindowH / 2;
            // The centre moves to the origin for scaling and rotation and then back, plus the
            // node's own offset. With no values set this is the identity. In a 320 x 568 window,
            // scale 2 sends the corner 0, 0 to -160, -284.
            const Affine node =
                Affine::translate(-cx, -cy)
                    .then(Affine::scale(layer.scaleX.value_or(1), layer.scaleY.value_or(1)))
                    .then(Affine::rotateClockwise(layer.rotation.value_or(0)))
                    .then(Affine::translate(cx + layer.atX.value_or(0) * kPosX, cy + layer.atY.value_or(0) * kPosY));
            // Children are placed in the node's space first, then go through the node and its
            // parents.
            drawLayers(cr, layer.children, node.then(toCanvas), with, lw);
            continue;
        }
        if (layer.skeleton) {
            // Values come in pairs: testing the X part stands for both, so atY and scaleY must be
            // set whenever atX and scaleX are.
            if (!layer.atX || !layer.scaleX) throw Error(lw + ": a skeleton layer needs \"at\" and \"scale\"");
            const Affine m = Affine::scale(*layer.scaleX, *layer.scaleY)
                                 .then(Affine::rotateClockwise(layer.rotation.value_or(0)))
                                 .then(Affine::translate(*layer.atX * kPosX, *layer.atY * kPosY))
                                 .then(toCanvas);
            // An empty painter leaves the skeleton out without an error.
            if (with.skeleton) with.skeleton(cr, m);
            continue;
        }
        const Picture* found = nullptr;
        // The first manifest that knows the file wins.
        for (const Manifest* m : with.all)
            if ((found = m->find(layer.file))) break;
        if (!found) throw Error(lw + ": no manifest produces \"" + layer.file + "\"");
        // Overrides go into a copy, leaving the manifest's entry as it was. The surface is still
        // requested with the original, because PreviewPictures looks it up by address.
        Picture placed = *found;
        if (layer.atX) {
            placed.atX = *layer.atX;
            placed.atY = *layer.atY;
        }
        if (layer.anchorX) {
            placed.anchorX = *layer.anchorX;
            placed.anchorY = *layer.anchorY;
        }
        if (layer.scaleX) {
            placed.scaleX = *layer.scaleX;
            placed.scaleY = *layer.scaleY;
        }
        if (layer.rotation) placed.rotation = *layer.rotation;
        cairo_surface_t* image = with.pictureSurface(*found);
        if (!image) throw Error(lw + ": \"" + layer.file + "\" could not be rendered");
        const Affine m = Affine::scale(1, -1)
                             .then(Affine::translate(0, placed.height))
                             .then(pictureToWindow(placed, with.all))
                             .then(toCanvas);
        cairo_save(cr);
        // This replaces the current matrix instead of adding to it, so m must hold the full route
        // from image pixels to canvas.
        cairo_set_matrix(cr, &m.m);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, std::clamp(layer.opacity, 0.0, 1.0));
        cairo_restore(cr);
    }
}

} // namespace

Surface composePreview(const Preview& preview, const std::vector<const Manifest*>& all,
                       const std::function<cairo_surface_t*(const Picture&)>& pictureSurface,
                       const SkeletonPainter& skeleton, const std::string& where) {
    const int w = static_cast<int>(kWindowW) * kPreviewPixelsPerPoint;
    const int h = static_cast<int>(kWindowH) * kPreviewPixelsPerPoint;
    Surface canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(canvas.get());
    checker(cr, w, h, 16);
    // The context is a raw pointer and has to be released by hand when a layer throws; the canvas
    // frees itself.
    try {
        drawLayers(cr, preview.layers, windowToPreview(), PreviewPainters{all, pictureSurface, skeleton},
                   where + " (" + preview.name + ")");
    } catch (...) {
        cairo_destroy(cr);
        throw;
    }
    cairo_destroy(cr);
    cairo_surface_flush(canvas.get());
    return canvas;
}

Surface composeSheet(const std::string& title, const std::vector<std::pair<std::string, cairo_surface_t*>>& items) {
    const int cellW = 240, imageH = 200, labelH = 40, cols = 6, header = 40;
    // Rounds up, so 13 items need 3 rows, and keeps one row when there are none.
    const int rows = std::max<int>(1, static_cast<int>((items.size() + cols - 1) / cols));
    const int w = cellW * cols, h = header + rows * (imageH + labelH);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 20);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
    cairo_move_to(cr, 10, 28);
    cairo_show_text(cr, (title + " (" + std::to_string(items.size()) + " pictures)").c_str());
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t i = 0; i < items.size(); ++i) {
        // Fills row by row: index 7 lands in column 1 of row 1, at 240, 280.
        const int cx = static_cast<int>(i % cols) * cellW, cy = header + static_cast<int>(i / cols) * (imageH + labelH);
        cairo_surface_t* img = items[i].second;
        const int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
        // Shrinks to fit with padding but never enlarges. A 448 x 188 picture is limited by its
        // width and drawn at half size.
        const double s = std::min({1.0, (cellW - 16.0) / iw, (imageH - 12.0) / ih});
        const double dw = iw * s, dh = ih * s;
        const double ox = cx + (cellW - dw) / 2, oy = cy + 6 + (imageH - 12 - dh) / 2;
        cairo_save(cr);
        cairo_rectangle(cr, ox, oy, dw, dh);
        cairo_clip(cr);
        // Drawn before the image's scale is applied, so the squares stay 8 sheet pixels wide for
        // any picture; the clip confines them to its area.
        checker(cr, w, h, 8);
        cairo_translate(cr, ox, oy);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.7);
        cairo_set_line_width(cr, 1);
        // Half a pixel outside the image, so the one-pixel line frames it without covering its
        // edge.
        cairo_rectangle(cr, ox - 0.5, oy - 0.5, dw + 1, dh + 1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        const std::string lines[2] = {items[i].first, std::to_string(iw) + " x " + std::to_string(ih) + " px"};
        for (int l = 0; l < 2; ++l) {
            double size = 13;
            cairo_text_extents_t ext;
            // Shrinks the font until the line fits in 232 pixels, trying 6.5 last. The font set
            // and the extents measured in the final pass are the ones used for centring and
            // drawing, not the already lowered size.
            do {
                cairo_set_font_size(cr, size);
                cairo_text_extents(cr, lines[l].c_str(), &ext);
                size -= 0.5;
            } while (ext.x_advance > cellW - 8 && size > 6);
            cairo_move_to(cr, cx + (cellW - ext.x_advance) / 2, cy + imageH + 14 + l * 16);
            cairo_show_text(cr, lines[l].c_str());
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet.get());
    return sheet;
}

} // namespace assetgen
