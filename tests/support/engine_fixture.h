#pragma once

// The engine tests' fixture: a clean director with fake textures, no window; and the doubles it
// uses (texture loaders, a renderer that records what is drawn).
#include "engine/director.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "png_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace engine::test {

/// One frame at the fixed test rate.
inline constexpr double kFrame = 1.0 / 60.0;

/// Loads real PNG pictures (files or bytes) as textures of their size, without their pixels.
class PngSizeLoader : public TextureLoader {
public:
    RefPtr<Texture> load(const std::string& path) override {
        loads.push_back(path);
        return fromHeader(readPngHeader(path), path);
    }
    RefPtr<Texture> loadFromMemory(std::span<const std::uint8_t> bytes, const std::string& name) override {
        return fromHeader(readPngHeader(bytes), name);
    }
    /// Every path asked for, in order.
    std::vector<std::string> loads;

private:
    static RefPtr<Texture> fromHeader(const PngHeader& h, const std::string& name) {
        return h.colourType < 0 ? nullptr : makeRef<Texture>(h.width, h.height, name);
    }
};

/// Gives textures of known sizes by file name; unknown names fail like missing files.
class FakeTextureLoader : public TextureLoader {
public:
    /// Makes `name` load as a picture of w × h pixels.
    void add(const std::string& name, int w, int h) { m_sizes[name] = {w, h}; }
    RefPtr<Texture> load(const std::string& path) override {
        loads.push_back(path);
        auto it = m_sizes.find(path);
        if (it == m_sizes.end()) return nullptr;
        return makeRef<Texture>(it->second.first, it->second.second, path);
    }
    /// Pictures in memory load like the file named `name` would.
    RefPtr<Texture> loadFromMemory(std::span<const std::uint8_t>, const std::string& name) override {
        return load(name);
    }
    /// Every path asked for, in order.
    std::vector<std::string> loads;

private:
    std::map<std::string, std::pair<int, int>> m_sizes;
};

/// Records what the scene draws, one entry per quad, and the calls in their order.
class RecordingRenderer : public Renderer {
public:
    struct Quad {
        std::string texture;             // the texture's name; empty for solid colour
        const Texture* source = nullptr; // the texture itself
        Vertex vertices[4];
        BlendFunc blend;
    };
    void drawQuads(const Texture* texture, std::span<const Vertex> vertices, BlendFunc blend) override {
        calls.push_back("draw " + std::to_string(vertices.size()));
        for (std::size_t i = 0; i + 3 < vertices.size(); i += 4) {
            Quad q{texture ? texture->getName() : std::string(), texture, {}, blend};
            for (int k = 0; k < 4; ++k) q.vertices[k] = vertices[i + std::size_t(k)];
            quads.push_back(q);
        }
    }
    void pushClip(const Rect& rect) override {
        calls.push_back("push");
        clips.push_back(rect);
    }
    void popClip() override {
        calls.push_back("pop");
        ++pops;
    }
    void beginFrame() override {
        quads.clear();
        calls.clear();
    }

    /// Texture names of the quads in drawing order.
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const auto& q : quads) names.push_back(q.texture);
        return names;
    }

    std::vector<Quad> quads;
    /// "draw N" (a batch of N vertices), "push", "pop", in order since the frame began.
    std::vector<std::string> calls;
    std::vector<Rect> clips;
    int pops = 0;
};

/// Resets the director to the game's 320 × 568 point window at one pixel per point, installs the
/// fake loader and quiets the log's stderr copy.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetDirector();
        setLogToStderr(false);
        clearLog();
    }
    void resetDirector() {
        Director::instance().reset();
        director().setDesignResolution(320, 568);
        director().setFrameSize({320, 568});
        director().getTextureCache().setLoader(&textures);
    }
    void TearDown() override {
        Director::instance().reset();
        setLogToStderr(true);
    }

    static Director& director() { return Director::instance(); }

    /// Runs `scene` as the first scene (entered at once).
    template <class S>
    S* run(const RefPtr<S>& scene) {
        director().runWithScene(scene);
        return scene.get();
    }
    /// Runs a fresh empty scene.
    Scene* runEmptyScene() { return run(Scene::create()); }
    /// Steps `frames` frames of `dt` seconds.
    static void stepFrames(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) director().step(dt);
    }

    FakeTextureLoader textures;
};

/// A running empty scene holding one node, for tests of what runs on a node.
class SingleNodeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
        node = scene->addChild(Node::create());
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

} // namespace engine::test
