#pragma once

// The trace: a stamped file of what the game did, one line per event (every audio call, bridge
// call, HTTP request, scene change and log line), written by these pass-through services.

#include "StampedFile.h"
#include "platform/JavaBridge.h"

#include <engine/audio.h>
#include <engine/http.h>

#include <memory>
#include <string>

/// Audio that writes each call to the trace and passes it on.
class TracingAudio : public engine::Audio {
public:
    TracingAudio(engine::Audio& inner, StampedFile& trace) : m_inner(inner), m_trace(trace) {}
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return m_inner.getEffectsVolume(); }
    void preloadEffect(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return m_inner.getBackgroundMusicVolume(); }
    bool isBackgroundMusicPlaying() const override { return m_inner.isBackgroundMusicPlaying(); }

private:
    engine::Audio& m_inner;
    StampedFile& m_trace;
};

/// An HTTP client that writes each request to the trace and passes it on.
class TracingHttp : public engine::HttpClient {
public:
    TracingHttp(engine::HttpClient& inner, StampedFile& trace) : m_inner(inner), m_trace(trace) {}
    void send(engine::HttpRequest request) override;
    void dispatch() override { m_inner.dispatch(); }
    size_t getPendingCount() const override { return m_inner.getPendingCount(); }

private:
    engine::HttpClient& m_inner;
    StampedFile& m_trace;
};

/// A Java bridge that writes each call to the trace and passes it on.
class TracingBridge : public JavaBridge {
public:
    TracingBridge(std::unique_ptr<JavaBridge> inner, StampedFile& trace) : m_inner(std::move(inner)), m_trace(trace) {}
    bool callStatic(const JavaCall& call) override;
    void openShareSheet(const JavaCall& call) override;

private:
    void record(const JavaCall& call);
    std::unique_ptr<JavaBridge> m_inner;
    StampedFile& m_trace;
};
