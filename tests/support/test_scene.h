#pragma once

// One scene that exercises what the renderer must get right — flips, rotation, opacity (own and
// cascaded), z-order, straight alpha, additive blending and clipping — with the colour expected
// at known points. Shared by the headless tests and the window smoke test.
#include "engine/geometry.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testscene {

using engine::Color4B;
using engine::Point;

inline engine::Image solid(int w, int h, Color4B c) {
    engine::Image img{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

/// 40 x 40: top-left red, top-right green, bottom-left blue, bottom-right yellow.
inline engine::Image quadrants() {
    engine::Image img = solid(40, 40, {0, 0, 0, 255});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            Color4B c = y < 20 ? (x < 20 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255})
                               : (x < 20 ? Color4B{0, 0, 255, 255} : Color4B{255, 255, 0, 255});
            std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * 40 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

/// Writes the pictures the scene loads into `dir`; false when one cannot be written.
[[nodiscard]] inline bool writePictures(const std::string& dir) {
    return quadrants().saveToFile(dir + "/quadrants.png") &&
           solid(40, 40, {255, 255, 255, 255}).saveToFile(dir + "/white.png") &&
           solid(40, 40, {255, 0, 0, 128}).saveToFile(dir + "/halfred.png");
}

/// Draws its subtree clipped to a rectangle in window points.
class ClipNode : public engine::Node {
public:
    explicit ClipNode(engine::Rect clip) : m_clip(clip) {}
    void visit(engine::Renderer& r, const engine::AffineTransform& parentToWorld, std::uint8_t opacity) override {
        r.pushClip(m_clip);
        Node::visit(r, parentToWorld, opacity);
        r.popClip();
    }

private:
    engine::Rect m_clip;
};

inline engine::Sprite* add(engine::Node& parent, const char* file, Point at, int z = 0) {
    auto s = engine::Sprite::create(file);
    s->setPosition(at);
    return parent.addChild(s, z);
}

/// The scene, in a 320 x 568 point window.
inline engine::RefPtr<engine::Scene> build() {
    auto scene = engine::Scene::create();
    engine::Scene& s = *scene;
    add(s, "quadrants.png", {60, 500});
    add(s, "quadrants.png", {160, 500})->setFlipX(true);
    add(s, "quadrants.png", {260, 500})->setFlipY(true);

    add(s, "quadrants.png", {60, 400})->setRotation(90);
    add(s, "white.png", {160, 400})->setOpacity(128);
    auto* red = add(s, "white.png", {260, 400}, 2); // added first, but drawn over the blue one
    red->setColor({255, 0, 0});
    add(s, "white.png", {280, 400}, 1)->setColor({0, 0, 255});

    add(s, "white.png", {60, 300});
    add(s, "halfred.png", {60, 300});
    add(s, "halfred.png", {160, 300});
    add(s, "white.png", {260, 300})->setColor({0, 0, 255});
    auto* glow = add(s, "white.png", {260, 300});
    glow->setColor({255, 0, 0});
    glow->setBlendFunc(engine::BlendFunc::additive());

    auto fading = engine::Node::create();
    fading->setCascadeOpacityEnabled(true);
    fading->setOpacity(128);
    add(*fading, "white.png", {60, 180});
    s.addChild(fading);

    auto clip = engine::makeRef<ClipNode>(engine::Rect{130, 160, 60, 40});
    add(*clip, "white.png", {160, 180})->setScale(3); // 120 x 120, cut to 60 x 40
    s.addChild(clip);

    // Clips nest: only where both rectangles overlap is drawn.
    auto outer = engine::makeRef<ClipNode>(engine::Rect{20, 80, 80, 40});
    auto inner = engine::makeRef<ClipNode>(engine::Rect{60, 90, 80, 20});
    add(*inner, "white.png", {60, 100})->setScale(3);
    outer->addChild(inner);
    s.addChild(outer);
    return scene;
}

struct Probe {
    const char* what;
    Point at; // window points
    Color4B expected;
};

inline std::vector<Probe> probes() {
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255},
        black{0, 0, 0, 255}, white{255, 255, 255, 255}, grey{128, 128, 128, 255};
    return {
        {"plain top-left", {50, 510}, red},
        {"plain top-right", {70, 510}, green},
        {"plain bottom-left", {50, 490}, blue},
        {"plain bottom-right", {70, 490}, yellow},
        {"flip x top-left", {150, 510}, green},
        {"flip x bottom-right", {170, 490}, blue},
        {"flip y top-left", {250, 510}, blue},
        {"flip y bottom-right", {270, 490}, green},
        {"rotated top-left", {50, 410}, blue},
        {"rotated top-right", {70, 410}, red},
        {"rotated bottom-right", {70, 390}, green},
        {"rotated bottom-left", {50, 390}, yellow},
        {"half opacity", {160, 400}, grey},
        {"z-order: higher z on top", {270, 400}, red},
        {"z-order: lower z beside", {290, 400}, blue},
        {"straight alpha over white", {60, 300}, {255, 127, 127, 255}},
        {"straight alpha over black", {160, 300}, {128, 0, 0, 255}},
        {"additive red over blue", {260, 300}, {255, 0, 255, 255}},
        {"cascaded opacity", {60, 180}, grey},
        {"inside the clip", {160, 180}, white},
        {"clipped left", {120, 180}, black},
        {"clipped above", {160, 210}, black},
        {"clipped below", {160, 150}, black},
        {"inside both nested clips", {80, 100}, white},
        {"outside the inner clip", {40, 100}, black},
        {"outside the outer clip", {120, 100}, black},
        {"above the inner clip", {80, 115}, black},
        {"background", {300, 50}, black},
    };
}

} // namespace testscene
