// SVG loading and rendering: manifest pictures, review previews and contact sheets.
#pragma once

#include "common.hpp"

#include <librsvg/rsvg.h>

#include <functional>
#include <memory>
#include <set>

namespace assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A parsed SVG file with its "twemoji:" images inlined. Not thread-safe: one per thread.
class SvgDoc {
public:
    SvgDoc(const fs::path& path, const fs::path& twemojiDir);
    ~SvgDoc();
    SvgDoc(const SvgDoc&) = delete;
    SvgDoc& operator=(const SvgDoc&) = delete;

    bool hasElement(const std::string& id) const;
    // Ink rectangle of an element in user units; false when it draws nothing.
    bool inkRect(const std::string& id, RsvgRectangle& out) const;
    // Rectangle (user units) of the pixels an element paints, rendered at pixelsPerUnit over the
    // whole viewBox; false when it paints nothing. Unlike inkRect it honours clips and masks.
    bool paintedRect(const std::string& id, double pixelsPerUnit, RsvgRectangle& out) const;
    // Draws one element (ancestors' transforms kept) through cr's current matrix.
    void renderElement(cairo_t* cr, const std::string& id) const;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
    RsvgHandle* m_handle = nullptr;
    RsvgRectangle m_viewBox{};
};

// Per-thread cache of parsed SVG files.
class SvgCache {
public:
    explicit SvgCache(fs::path twemojiDir) : m_twemoji(std::move(twemojiDir)) {}
    const SvgDoc& get(const fs::path& path);

private:
    fs::path m_twemoji;
    std::map<fs::path, std::unique_ptr<SvgDoc>> m_docs;
};

// Inlines <image href="twemoji:CODE" .../> as nested SVG; throws Error when an emoji is missing.
std::string inlineTwemoji(const std::string& svgText, const fs::path& twemojiDir, const std::string& label);

// Renders a manifest picture into its own w x h surface. Warnings (cut-off, empty) go to warn.
Surface renderPicture(const Picture& pic, const Manifest& owner, const std::vector<const Manifest*>& all,
                      SvgCache& cache, std::vector<std::string>& warnings);

std::string encodePng(cairo_surface_t* surface);
Surface decodePng(const fs::path& path);

// The pictures a group's previews show: the group's own as rendered, other groups' rendered from
// their sources (so a preview never depends on which group was built first).
class PreviewPictures {
public:
    PreviewPictures(const std::vector<const Manifest*>& all, SvgCache& cache, const std::map<std::string, Surface>& own)
        : m_all(all), m_cache(cache), m_own(own) {}
    cairo_surface_t* surface(const Picture& pic);
    // Manifests and SVGs of other groups read so far.
    const std::set<fs::path>& filesRead() const { return m_read; }

private:
    const std::vector<const Manifest*>& m_all;
    SvgCache& m_cache;
    const std::map<std::string, Surface>& m_own;
    std::map<std::string, Surface> m_others;
    std::set<fs::path> m_read;
};

// Draws a skeleton's set-up pose; given the map from skeleton points (y up) to canvas pixels.
using SkeletonPainter = std::function<void(cairo_t*, const Affine&)>;

// A review screen: 640 x 1136, two pixels per window point.
Surface composePreview(const Preview& preview, const std::vector<const Manifest*>& all,
                       const std::function<cairo_surface_t*(const Picture&)>& pictureSurface,
                       const SkeletonPainter& skeleton, const std::string& where);

// Every picture of a group on a grid, labelled with its name and pixel size.
Surface composeSheet(const std::string& title, const std::vector<std::pair<std::string, cairo_surface_t*>>& items);

} // namespace assetgen
