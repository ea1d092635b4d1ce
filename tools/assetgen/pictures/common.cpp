/*
 * Reads picture manifests into checked structures and supplies the affine maps that place each
 * picture on the window, in a preview and on the SVG page. loadManifest turns every malformed
 * field it tests into an Error carrying the group, the entry's position counted from 1 and, where
 * known, its file name. pictureToWindow later combines the stored position, anchor, scale and
 * rotation, climbing from child to parent across all manifests given. File reading and the write
 * that leaves identical files alone are here too.
 */
#include "common.hpp"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace assetgen {

using nlohmann::json;

Affine Affine::translate(double x, double y) {
    Affine a;
    cairo_matrix_init_translate(&a.m, x, y);
    return a;
}

Affine Affine::scale(double sx, double sy) {
    Affine a;
    cairo_matrix_init_scale(&a.m, sx, sy);
    return a;
}

Affine Affine::rotateClockwise(double degrees) {
    // Clockwise in y-up space is a negative mathematical angle.
    Affine a;
    // For 90 degrees the angle is -pi/2, which takes (1, 0) to (0, -1): a clockwise quarter turn
    // when y points up.
    cairo_matrix_init_rotate(&a.m, -degrees * M_PI / 180.0);
    return a;
}

Affine Affine::then(const Affine& next) const {
    Affine r;
    // cairo applies the first operand first, so `m` acts before `next.m`; swapping them would
    // reverse every chain built with then().
    cairo_matrix_multiply(&r.m, &m, &next.m);
    return r;
}

Affine Affine::inverse() const {
    Affine r = *this;
    // cairo refuses a matrix with zero determinant. The work is done on a copy, so this map stays
    // as it was.
    if (cairo_matrix_invert(&r.m) != CAIRO_STATUS_SUCCESS) throw Error("degenerate transform (zero scale?)");
    return r;
}

void Affine::apply(double& x, double& y) const { cairo_matrix_transform_point(&m, &x, &y); }

// The returned pointer goes into `pictures` and holds only until that vector grows or is moved
// from its place in memory.
const Picture* Manifest::find(const std::string& file) const {
    for (const auto& p : pictures)
        if (p.file == file) return &p;
    return nullptr;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path.string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares the whole existing content first; on a match nothing is touched, so the file keeps its
// modification time and the result is false.
bool writeIfChanged(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        if (s.str() == bytes) return false;
    }
    // Several build folders share one asset folder: write aside, then rename over.
    std::ostringstream tmpName;
    // Process and thread ids keep concurrent writers of the same name apart. The temporary file
    // sits in the target's own folder because a rename cannot cross file systems.
    tmpName << path.filename().string() << ".tmp." << getpid() << "." << std::this_thread::get_id();
    fs::path tmp = path.parent_path() / tmpName.str();
    {
        // The enclosing block closes the stream before the rename, since bytes still buffered are
        // handed over only at that point.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) throw Error(path.string() + ": cannot be written");
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw Error(path.string() + ": write failed");
    }
    // The error_code form is used so that a failure is reported as an Error naming the target.
    fs::rename(tmp, path, ec);
    if (ec) throw Error(path.string() + ": " + ec.message());
    return true;
}

namespace {

double number(const json& j, const std::string& where, const char* what) {
    // The message quotes the offending JSON value, so the entry can be found without a debugger.
    if (!j.is_number()) throw Error(where + ": \"" + what + "\" must be a number, got " + j.dump());
    double v = j.get<double>();
    if (!std::isfinite(v)) throw Error(where + ": \"" + what + "\" is not finite");
    return v;
}

void pair(const json& j, const std::string& where, const char* what, double& a, double& b) {
    if (!j.is_array() || j.size() != 2)
        throw Error(where + ": \"" + what + "\" must be a pair [a, b], got " + j.dump());
    a = number(j[0], where, what);
    b = number(j[1], where, what);
}

// "posxy", "mean", "natural", {"mean": k} or [sx, sy].
void parseScale(const json& j, const std::string& where, double& sx, double& sy) {
    if (j.is_string()) {
        const auto s = j.get<std::string>();
        if (s == "posxy") {
            // Separate factors for each axis: 320/768 is about 0.417 and 568/1024 about 0.555, so
            // a page-sized picture fills the window but its proportions change.
            sx = kPosX;
            sy = kPosY;
            return;
        }
        if (s == "mean") {
            // One factor for both axes, about 0.486, keeps the proportions.
            sx = sy = kMean;
            return;
        }
        if (s == "natural") {
            sx = sy = 1.0;
            return;
        }
    } else if (j.is_object() && j.size() == 1 && j.contains("mean")) {
        // The number multiplies the mean factor: {"mean": 2} gives about 0.971 on both axes. An
        // object with further keys does not reach this branch and ends in the error below.
        sx = sy = number(j["mean"], where, "scale.mean") * kMean;
        return;
    } else if (j.is_array()) {
        pair(j, where, "scale", sx, sy);
        return;
    } else if (j.is_number()) {
        sx = sy = number(j, where, "scale");
        return;
    }
    // Unknown strings also arrive here, as the string branch returns only for the three known
    // words.
    throw Error(where + ": bad \"scale\" " + j.dump() +
                " (use \"posxy\", \"mean\", \"natural\", {\"mean\": k} or [sx, sy])");
}

std::string str(const json& obj, const char* key, const std::string& where) {
    // Presence is tested first because operator[] on a const json object must not be used with an
    // absent key.
    if (!obj.contains(key)) throw Error(where + ": missing \"" + key + "\"");
    if (!obj[key].is_string() || obj[key].get<std::string>().empty())
        throw Error(where + ": \"" + key + "\" must be a non-empty string");
    return obj[key].get<std::string>();
}

// Preview layers: file names, or objects placing a picture, the skeleton, or a node of layers.
std::vector<PreviewLayer> parseLayers(const json& list, const std::string& where) {
    std::vector<PreviewLayer> layers;
    int li = 0;
    for (const auto& l : list) {
        ++li;
        // In nested nodes the prefix grows level by level, for example "... layer 2 layer 1",
        // which gives the path to the bad layer.
        const std::string lw = where + " layer " + std::to_string(li);
        PreviewLayer layer;
        if (l.is_string()) {
            layer.file = l.get<std::string>();
        } else if (l.is_object()) {
            // The presence of the key decides, not its value, and it is looked for before "layers"
            // and "file".
            if (l.contains("skeleton")) {
                layer.skeleton = true;
            } else if (l.contains("layers")) {
                if (!l["layers"].is_array()) throw Error(lw + ": \"layers\" must be an array");
                // These keys are refused before the children are parsed, so the message names the
                // node itself.
                for (const char* k : {"file", "anchor", "opacity"})
                    if (l.contains(k))
                        throw Error(lw + ": a node of layers takes \"at\", \"scale\" and \"rotation\", not \"" + k +
                                    "\"");
                layer.node = true;
                layer.children = parseLayers(l["layers"], lw);
            } else {
                layer.file = str(l, "file", lw);
            }
            // The layer's fields are optionals, which pair and parseScale cannot fill directly.
            // Values pass through `a` and `b`, and a key that is absent leaves its optional empty,
            // distinct from a zero.
            double a = 0, b = 0;
            if (l.contains("at")) {
                pair(l["at"], lw, "at", a, b);
                layer.atX = a;
                layer.atY = b;
            }
            if (l.contains("anchor")) {
                pair(l["anchor"], lw, "anchor", a, b);
                layer.anchorX = a;
                layer.anchorY = b;
            }
            if (l.contains("scale")) {
                parseScale(l["scale"], lw, a, b);
                layer.scaleX = a;
                layer.scaleY = b;
            }
            if (l.contains("rotation")) layer.rotation = number(l["rotation"], lw, "rotation");
            if (l.contains("opacity")) layer.opacity = number(l["opacity"], lw, "opacity");
        } else {
            throw Error(lw + ": must be a file name or an object");
        }
        layers.push_back(std::move(layer));
    }
    return layers;
}

} // namespace

Manifest loadManifest(const std::string& group, const fs::path& dir) {
    Manifest m;
    m.group = group;
    m.dir = dir;
    const fs::path file = dir / "pictures.json";
    const std::string label = group + "/pictures.json";
    json root;
    // Only syntax errors are rewrapped here; the Error from readFile already names the path and
    // passes through.
    try {
        root = json::parse(readFile(file));
    } catch (const json::parse_error& e) {
        throw Error(label + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) throw Error(label + ": top level must be an object");
    // A misspelt key is an error, as otherwise "picture" for "pictures" would load as an empty
    // manifest.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "pictures" && it.key() != "previews")
            throw Error(label + ": unknown top-level key \"" + it.key() + "\"");

    if (root.contains("pictures")) {
        if (!root["pictures"].is_array()) throw Error(label + ": \"pictures\" must be an array");
        int index = 0;
        for (const auto& e : root["pictures"]) {
            ++index;
            std::string where = label + ": picture " + std::to_string(index);
            if (!e.is_object()) throw Error(where + ": must be an object");
            // The name is added before the checks that follow, so their messages show it, and the
            // same text is kept in Picture::where for errors raised later.
            if (e.contains("file") && e["file"].is_string()) where += " (" + e["file"].get<std::string>() + ")";
            // "note" is accepted but not stored: it leaves room for remarks in a format that has
            // no comments.
            static const char* known[] = {"file",  "svg",  "id",     "at",       "anchor",
                                          "scale", "size", "parent", "rotation", "note"};
            for (auto it = e.begin(); it != e.end(); ++it) {
                bool ok = false;
                for (const char* k : known) ok = ok || it.key() == k;
                if (!ok) throw Error(where + ": unknown key \"" + it.key() + "\"");
            }
            Picture p;
            p.where = where;
            p.file = str(e, "file", where);
            // The name is joined to the output folder and used as the key between pictures, so it
            // may not carry a folder of its own.
            if (p.file.find('/') != std::string::npos) throw Error(where + ": \"file\" must be a bare file name");
            p.svg = str(e, "svg", where);
            p.id = str(e, "id", where);
            if (!e.contains("at")) throw Error(where + ": missing \"at\"");
            pair(e["at"], where, "at", p.atX, p.atY);
            if (e.contains("anchor")) pair(e["anchor"], where, "anchor", p.anchorX, p.anchorY);
            if (!e.contains("scale")) throw Error(where + ": missing \"scale\"");
            parseScale(e["scale"], where, p.scaleX, p.scaleY);
            // A zero factor would flatten the picture into a map without an inverse. Negative
            // factors pass and mirror it.
            if (p.scaleX == 0 || p.scaleY == 0) throw Error(where + ": zero \"scale\"");
            if (e.contains("rotation")) p.rotation = number(e["rotation"], where, "rotation");
            if (!e.contains("size")) throw Error(where + ": missing \"size\"");
            double w = 0, h = 0;
            pair(e["size"], where, "size", w, h);
            // Tested while still doubles, so the casts below are exact and in range: 12.5 fails
            // the floor test and 5000 the upper limit.
            if (w < 1 || h < 1 || w > 4096 || h > 4096 || w != std::floor(w) || h != std::floor(h))
                throw Error(where + ": bad \"size\" " + e["size"].dump() + " (whole pixels, 1..4096)");
            p.width = static_cast<int>(w);
            p.height = static_cast<int>(h);
            // Only the name is kept. It may belong to a manifest not loaded yet, so
            // pictureToWindow looks it up.
            if (e.contains("parent")) p.parent = str(e, "parent", where);
            // Must come before the push_back, or the picture would find itself.
            if (m.find(p.file)) throw Error(where + ": \"" + p.file + "\" is produced twice in this manifest");
            m.pictures.push_back(std::move(p));
        }
    }

    if (root.contains("previews")) {
        if (!root["previews"].is_array()) throw Error(label + ": \"previews\" must be an array");
        int index = 0;
        for (const auto& e : root["previews"]) {
            ++index;
            const std::string where = label + ": preview " + std::to_string(index);
            if (!e.is_object()) throw Error(where + ": must be an object");
            Preview pv;
            pv.name = str(e, "name", where);
            if (!e.contains("layers") || !e["layers"].is_array()) throw Error(where + ": \"layers\" must be an array");
            pv.layers = parseLayers(e["layers"], where + " (" + pv.name + ")");
            m.previews.push_back(std::move(pv));
        }
    }
    return m;
}

namespace {

// Maps the picture's pixels into the space `x` and `y` are given in. A 100 x 50 picture with
// anchor 0.5, 0.5, scale 2 and no rotation at (10, 20) has its centre at (10, 20) and its
// bottom-left corner at (-90, -30). Moving the anchor to the origin first is what makes scale and
// rotation turn about it.
Affine nodeTransform(double x, double y, double anchorX, double anchorY, double w, double h, double sx, double sy,
                     double rotation) {
    // The engine's node: anchor point at the position, then scale, then clockwise rotation.
    return Affine::translate(-anchorX * w, -anchorY * h)
        .then(Affine::scale(sx, sy))
        .then(Affine::rotateClockwise(rotation))
        .then(Affine::translate(x, y));
}

// The first manifest in the list that has the name wins.
const Picture* findAny(const std::string& file, const std::vector<const Manifest*>& all) {
    for (const Manifest* m : all)
        if (const Picture* p = m->find(file)) return p;
    return nullptr;
}

} // namespace

Affine pictureToWindow(const Picture& pic, const std::vector<const Manifest*>& all) {
    Affine local;
    if (pic.parent.empty()) {
        // Without a parent, "at" is in page units and is converted to window points: (384, 512)
        // becomes (160, 284). The scale is already in points per pixel and is not converted.
        local = nodeTransform(pic.atX * kPosX, pic.atY * kPosY, pic.anchorX, pic.anchorY, pic.width, pic.height,
                              pic.scaleX, pic.scaleY, pic.rotation);
        return local;
    }
    // With a parent, "at" counts in the parent's pixels from its bottom-left corner, so no page
    // factor is applied; the parent's own transform brings the result to the window.
    local = nodeTransform(pic.atX, pic.atY, pic.anchorX, pic.anchorY, pic.width, pic.height, pic.scaleX, pic.scaleY,
                          pic.rotation);
    const Picture* parent = findAny(pic.parent, all);
    if (!parent) throw Error(pic.where + ": parent \"" + pic.parent + "\" is not in any manifest");
    // Compared by address, so `pic` has to be the entry held in a manifest and not a copy of it.
    if (parent == &pic) throw Error(pic.where + ": is its own parent");
    // The child's map acts first and the parent's after it, so a child follows its parent's
    // position, scale and rotation.
    return local.then(pictureToWindow(*parent, all));
}

Affine windowToPreview() {
    const double k = kPreviewPixelsPerPoint;
    // The negative factor flips y and the shift brings it back into view: with k = 2 the window's
    // top, y = 568, lands on row 0 and its bottom on row 1136.
    return Affine::scale(k, -k).then(Affine::translate(0, kWindowH * k));
}

// Undoes the page-to-window factors and flips y: the point (160, 284) goes to (384, 512), and the
// window's bottom-left corner to (0, 1024).
Affine windowToSvg() { return Affine::scale(1.0 / kPosX, -1.0 / kPosY).then(Affine::translate(0, kPageH)); }

} // namespace assetgen
