#pragma once

// Shared fixture for engine tests: a clean director with fake textures, no window.
#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/texture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine::test {

/// One frame at the fixed test rate.
inline constexpr double kFrame = 1.0 / 60.0;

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
    /// Every path asked for, in order.
    std::vector<std::string> loads;

private:
    std::map<std::string, std::pair<int, int>> m_sizes;
};

/// Resets the director, installs the fake loader and quiets the log's stderr copy.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::resetForTests();
        setLogToStderr(false);
        clearLog();
        director().textureCache().setLoader(&textures);
    }
    void TearDown() override {
        Director::resetForTests();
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

} // namespace engine::test
