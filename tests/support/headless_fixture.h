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

// A headless host at one pixel per point, with the test pictures in a temporary asset folder.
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
        m_host = std::make_unique<engine::Host>(o);
        ASSERT_TRUE(m_host->isOk()) << "no headless renderer";
        pinLoadedLibraries();
    }
    void TearDown() override {
        engine::Director::instance().reset();
        m_host.reset();
    }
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
