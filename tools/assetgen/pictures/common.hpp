// Shared pieces of the picture tool: screen constants, affine maps, manifests, errors.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

// The window is 320 x 568 points; the game lays out on a 768 x 1024 page.
constexpr double kWindowW = 320.0;
constexpr double kWindowH = 568.0;
constexpr double kPageW = 768.0;
constexpr double kPageH = 1024.0;
constexpr double kPosX = kWindowW / kPageW;
constexpr double kPosY = kWindowH / kPageH;
constexpr double kMean = (kPosX + kPosY) / 2.0;
constexpr int kPreviewPixelsPerPoint = 2;

// A problem that stops the run; the message names the file and the entry.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 2D affine map, same layout as cairo's: x' = xx*x + xy*y + x0, y' = yx*x + yy*y + y0.
struct Affine {
    cairo_matrix_t m{1, 0, 0, 1, 0, 0};

    static Affine translate(double x, double y);
    static Affine scale(double sx, double sy);
    // Clockwise by degrees in a y-up space (the engine's node rotation).
    static Affine rotateClockwise(double degrees);
    // this after first: (a.then(b))(p) = b(a(p))
    Affine then(const Affine& next) const;
    Affine inverse() const;
    void apply(double& x, double& y) const;
};

// One picture of a manifest, as the screen places it.
struct Picture {
    std::string file; // runtime name
    std::string svg;  // source SVG, relative to the manifest's folder
    std::string id;   // element to render
    double atX = 0, atY = 0;
    double anchorX = 0.5, anchorY = 0.5;
    double scaleX = 1, scaleY = 1; // window points per pixel (relative to the parent for children)
    double rotation = 0;           // degrees, clockwise
    int width = 0, height = 0;
    std::string parent; // file name of the parent sprite, or empty
    std::string where;  // "menus/pictures.json: picture 3 (main_play.png)" for messages
};

struct PreviewLayer {
    std::string file;
    std::optional<double> atX, atY, anchorX, anchorY, scaleX, scaleY, rotation;
    double opacity = 1.0;
    bool skeleton = false; // draw the princess skeleton's set-up pose instead of a picture
    // A node like the game's layers: its children are placed in its space, which sits with its
    // bottom-left corner at "at" and scales about the window's centre.
    bool node = false;
    std::vector<PreviewLayer> children;
};

struct Preview {
    std::string name;
    std::vector<PreviewLayer> layers;
};

struct Manifest {
    std::string group;
    fs::path dir;
    std::vector<Picture> pictures;
    std::vector<Preview> previews;
    const Picture* find(const std::string& file) const;
};

// Reads <dir>/pictures.json; throws Error naming the entry on any malformed field.
Manifest loadManifest(const std::string& group, const fs::path& dir);

// Window-point transform of a picture's own pixel space (y up, origin bottom-left),
// following parents through the manifest set.
Affine pictureToWindow(const Picture& pic, const std::vector<const Manifest*>& all);

// Map from window points (y up) to preview pixels (y down).
Affine windowToPreview();

// Map from window points to SVG user units (design units, y down).
Affine windowToSvg();

// Writes bytes to path only when they differ from what is there; atomic rename.
// Returns true when the file was (re)written.
bool writeIfChanged(const fs::path& path, const std::string& bytes);

std::string readFile(const fs::path& path);

} // namespace assetgen
