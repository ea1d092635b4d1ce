/*
 * Simulates particle emitters described by flat plists and paints one frozen moment of each, side
 * by side, into a single PNG. writeParticleSheet chooses the file, moment and position for each
 * panel. readPlist turns the file into key and value text, Emitter reads numbers from that, and
 * drawSnapshot steps the system from time zero and paints the particles still alive. Simulation
 * runs in particle points with y up; the flip to cairo's y-down pixels happens at drawing time.
 */
#include "particles.hpp"

#include <cmath>
#include <random>
#include <regex>

namespace assetgen {

std::map<std::string, std::string> readPlist(const std::string& text) {
    // The back reference makes the closing tag match the opening one, and the lazy groups leave
    // surrounding blanks out. A key followed by another kind of value, such as a boolean, gets no
    // entry, and a repeated key keeps its last value.
    static const std::regex pair(R"(<key>\s*([^<]+?)\s*</key>\s*<(real|integer|string)>\s*([^<]*?)\s*</\2>)");
    std::map<std::string, std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pair); it != std::sregex_iterator(); ++it)
        out[(*it)[1]] = (*it)[3];
    return out;
}

namespace {

struct Emitter {
    std::map<std::string, std::string> v;
    // The fallback covers a missing key; text that is present but not numeric gives 0 through
    // atof.
    double num(const char* key, double fallback = 0.0) const {
        auto it = v.find(key);
        return it == v.end() ? fallback : std::atof(it->second.c_str());
    }
};

// Position is relative to the emitter. Fields ending in 0 hold the value at birth, those ending in
// 1 the value at the end of life; rotations are in degrees.
struct Particle {
    double x, y, vx, vy, life, age, size0, size1, rot0, rot1;
    double c0[4], c1[4];
};

// A snapshot of a gravity-mode emitter after t seconds, drawn at (ox, oy) preview pixels with the
// given scale (preview pixels per particle point on each axis).
void drawSnapshot(cairo_t* cr, const Emitter& e, cairo_surface_t* texture, double t, double ox, double oy, double sx,
                  double sy, double sizeScale) {
    // The fixed seed gives the same particles on every run, so the picture stays stable. Adding or
    // reordering u(rng) calls changes the particles that follow.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const double life = e.num("particleLifespan", 1.0), lifeVar = e.num("particleLifespanVariance");
    const int maxParticles = static_cast<int>(e.num("maxParticles", 50));
    const double duration = e.num("duration", -1.0);
    // Emission that would just fill maxParticles over one lifespan: 50 particles living 1 s give
    // 50 per second. The floor avoids dividing by zero.
    const double rate = maxParticles / std::max(0.01, life);
    const double dt = 1.0 / 60.0;
    std::vector<Particle> ps;
    double carry = 0.0;
    const char* ch[4] = {"Red", "Green", "Blue", "Alpha"};
    const int steps = static_cast<int>(std::lround(t / dt));
    for (int step = 0; step < steps; ++step) {
        const double now = step * dt;
        if (duration < 0 || now < duration) {
            // At 50 per second a step adds about 0.83, so the first step emits nothing and the
            // second reaches 1.67, emits one and keeps 0.67. Whole units held back by the cap stay
            // in carry until particles expire.
            carry += rate * dt;
            while (carry >= 1.0 && static_cast<int>(ps.size()) < maxParticles) {
                carry -= 1.0;
                Particle p{};
                p.x = e.num("sourcePositionVariancex") * u(rng);
                p.y = e.num("sourcePositionVariancey") * u(rng);
                const double a = (e.num("angle") + e.num("angleVariance") * u(rng)) * M_PI / 180.0;
                const double speed = e.num("speed") + e.num("speedVariance") * u(rng);
                p.vx = std::cos(a) * speed;
                p.vy = std::sin(a) * speed;
                // The floor keeps the later division by p.life away from zero when the variance
                // exceeds the lifespan.
                p.life = std::max(0.05, life + lifeVar * u(rng));
                p.size0 = std::max(0.0, e.num("startParticleSize") + e.num("startParticleSizeVariance") * u(rng));
                // A negative or missing finish size means the particle keeps its starting size.
                const double fin = e.num("finishParticleSize", -1.0);
                p.size1 = fin < 0 ? p.size0 : std::max(0.0, fin + e.num("finishParticleSizeVariance") * u(rng));
                p.rot0 = e.num("rotationStart") + e.num("rotationStartVariance") * u(rng);
                p.rot1 = e.num("rotationEnd") + e.num("rotationEndVariance") * u(rng);
                for (int c = 0; c < 4; ++c) {
                    p.c0[c] = std::clamp(e.num((std::string("startColor") + ch[c]).c_str(), 1.0) +
                                             e.num((std::string("startColorVariance") + ch[c]).c_str()) * u(rng),
                                         0.0, 1.0);
                    p.c1[c] = std::clamp(e.num((std::string("finishColor") + ch[c]).c_str(), 1.0) +
                                             e.num((std::string("finishColorVariance") + ch[c]).c_str()) * u(rng),
                                         0.0, 1.0);
                }
                ps.push_back(p);
            }
        }
        for (auto& p : ps) {
            // Velocity changes before position, and particles born in this step move and age too.
            p.vx += e.num("gravityx") * dt;
            p.vy += e.num("gravityy") * dt;
            p.x += p.vx * dt;
            p.y += p.vy * dt;
            p.age += dt;
        }
        // Removal comes after ageing, so the age fraction used for drawing stays below 1.
        std::erase_if(ps, [](const Particle& p) { return p.age >= p.life; });
    }
    // A destination factor of 1 adds particles to what lies beneath; other values paint over it.
    const bool additive = e.num("blendFuncDestination", 771) == 1;
    const int tw = cairo_image_surface_get_width(texture), th = cairo_image_surface_get_height(texture);
    for (const auto& p : ps) {
        const double k = p.age / p.life;
        const double size = (p.size0 + (p.size1 - p.size0) * k) * sizeScale;
        double c[4];
        for (int i = 0; i < 4; ++i) c[i] = p.c0[i] + (p.c1[i] - p.c0[i]) * k;
        cairo_save(cr);
        // Cairo applies these calls to the texture in reverse: centre it on the origin, stretch it
        // to a size x size square, rotate, scale per axis, then move. Unequal sx and sy therefore
        // stretch the sprite along the screen's axes, whatever its rotation.
        cairo_translate(cr, ox + p.x * sx, oy - p.y * sy);
        cairo_scale(cr, sx, sy);
        cairo_rotate(cr, (p.rot0 + (p.rot1 - p.rot0) * k) * M_PI / 180.0);
        cairo_scale(cr, size / tw, size / th);
        cairo_translate(cr, -tw / 2.0, -th / 2.0);
        cairo_set_operator(cr, additive ? CAIRO_OPERATOR_ADD : CAIRO_OPERATOR_OVER);
        cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
        // The mask takes just the texture's alpha; the colour comes from the particle.
        cairo_mask_surface(cr, texture, 0, 0);
        cairo_restore(cr);
    }
}

} // namespace

void writeParticleSheet(const fs::path& dir, const fs::path& out, const fs::path& review) {
    struct Shot {
        const char* file;
        double t, x, y;      // seconds; where the game puts it, in window points
        bool scaledByScreen; // the helper scales these by POSX, POSY
    };
    const Shot shots[] = {
        {"ToolCompleteParticle.plist", 0.35, 160, 284, true},  {"PhaseCompleteParticle.plist", 2.5, 160, 568, true},
        {"shower_view1_particle.plist", 1.0, 160, 420, false}, {"Steam.plist", 2.5, 160, 150, false},
        {"pimple_parti.plist", 0.15, 160, 284, false},
    };
    const int k = 1; // preview pixels per window point
    // The extra 24 pixels hold the caption under the scene.
    const int panelW = static_cast<int>(kWindowW) * k, panelH = static_cast<int>(kWindowH) * k + 24;
    const int n = static_cast<int>(std::size(shots));
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, panelW * n + 8 * (n - 1), panelH));
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int i = 0; i < n; ++i) {
        const Shot& s = shots[i];
        const double px = i * (panelW + 8);
        cairo_save(cr);
        // Clipping keeps particles out of the caption strip and the neighbouring panels.
        cairo_rectangle(cr, px, 0, panelW, panelH - 24);
        cairo_clip(cr);
        // a calm mid-tone backdrop, like the scenes behind the effects
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, panelH);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.72, 0.65, 0.86);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.96, 0.76, 0.80);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        // A missing plist leaves a panel with backdrop and caption, while a missing texture stops
        // the run with an error.
        if (fs::exists(dir / s.file)) {
            const Emitter e{readPlist(readFile(dir / s.file))};
            Surface tex = decodePng(out / e.v.at("textureFileName"));
            if (!tex)
                throw Error(std::string(s.file) + ": texture " + e.v.at("textureFileName") +
                            " not in the asset folder");
            const double sx = s.scaledByScreen ? kPosX * k : k, sy = s.scaledByScreen ? kPosY * k : k;
            // the spa scales the shower's sizes by POSY itself
            const double sizeScale = std::string(s.file) == "shower_view1_particle.plist" ? kPosY : 1.0;
            // Window y counts upwards, so it is taken from the window height: in a window 568
            // points high, y = 568 is the panel's top edge.
            drawSnapshot(cr, e, tex.get(), s.t, px + s.x * k, (kWindowH - s.y) * k, sx, sy, sizeScale);
        }
        // Restoring drops the clip, without which the caption below would be cut away.
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, px + 4, panelH - 8);
        cairo_show_text(cr, (std::string(s.file) + " at " + std::to_string(s.t).substr(0, 4) + " s").c_str());
    }
    cairo_destroy(cr);
    cairo_surface_flush(sheet.get());
    writeIfChanged(review / "particles_snapshots.png", encodePng(sheet.get()));
}

} // namespace assetgen
