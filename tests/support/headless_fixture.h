#pragma once

// The SDL backend tests' fixture: a real host drawing off-screen, no window and no sound card.
#include "engine/director.h"
#include "engine/host.h"
#include "engine/log.h"
#include "pin_libraries.h"
#include "temp_dir.h"
#include "test_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A headless host at one pixel per point, with the test pictures in a temporary asset folder,
// drawing through the GL ES 2 renderer (the default).
class HeadlessTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Director::instance().reset();
        engine::clearLog();
        ASSERT_TRUE(testscene::writePictures(m_assets.path()));
        engine::HostOptions o;
        o.applicationName = "engine-test";
        o.designSize = {320, 568};
        o.headless = true;
        o.pixelWidth = width();
        o.pixelHeight = height();
        o.assetDir = m_assets.path();
        o.writableDir = m_data.path();
        adjust(o);
        m_host = std::make_unique<engine::Host>(o);
        ASSERT_TRUE(m_host->isOk()) << "no headless renderer";
        pinLoadedLibraries();
    }
    void TearDown() override {
        engine::Director::instance().reset();
        m_host.reset();
    }
    /// Changes the host's options before it starts (the renderer, the size).
    virtual void adjust(engine::HostOptions&) {}
    virtual int width() const { return 320; }
    virtual int height() const { return 568; }

    void show(engine::RefPtr<engine::Scene> scene) {
        engine::Director::instance().runWithScene(std::move(scene));
        m_host->frame(1.0 / 60);
    }

    TempDir m_assets;
    TempDir m_data;
    std::unique_ptr<engine::Host> m_host;
};

/// The renderers a host can draw with; pixel tests run against each.
enum class RendererKind { Gles2, SdlRenderer };

inline const char* rendererName(RendererKind kind) { return kind == RendererKind::Gles2 ? "gles2" : "opengl"; }
inline void PrintTo(RendererKind kind, std::ostream* out) { *out << rendererName(kind); }

// The same host on the renderer the test is given.
class EachRendererTest : public HeadlessTest, public testing::WithParamInterface<RendererKind> {
protected:
    void adjust(engine::HostOptions& o) override { o.sdlRenderer = GetParam() == RendererKind::SdlRenderer; }
};

inline std::string rendererParamName(const testing::TestParamInfo<RendererKind>& info) {
    return info.param == RendererKind::Gles2 ? "Gles2" : "SdlRenderer";
}

#define INSTANTIATE_FOR_EACH_RENDERER(fixture)                                                                         \
    INSTANTIATE_TEST_SUITE_P(Renderers, fixture, testing::Values(RendererKind::Gles2, RendererKind::SdlRenderer),      \
                             rendererParamName)
