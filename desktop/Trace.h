#pragma once

#include "platform/JavaBridge.h"

#include <engine/audio.h>
#include <engine/http.h>

#include <cstdio>
#include <memory>
#include <string>

/// A file of what the game did, one line per event, each with the game time it happened at:
/// every audio call, bridge call, HTTP request and scene change.
class Trace {
public:
    explicit Trace(const std::string& path);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    bool ok() const { return m_file != nullptr; }
    void write(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::FILE* m_file = nullptr;
};

/// Audio that writes each call to the trace and passes it on.
class TracingAudio : public engine::Audio {
public:
    TracingAudio(engine::Audio& inner, Trace& trace) : m_inner(inner), m_trace(trace) {}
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
    Trace& m_trace;
};

/// An HTTP client that writes each request to the trace and passes it on.
class TracingHttp : public engine::HttpClient {
public:
    TracingHttp(engine::HttpClient& inner, Trace& trace) : m_inner(inner), m_trace(trace) {}
    void send(engine::HttpRequest request) override;
    void dispatch() override { m_inner.dispatch(); }
    size_t getPendingCount() const override { return m_inner.getPendingCount(); }

private:
    engine::HttpClient& m_inner;
    Trace& m_trace;
};

/// A Java bridge that writes each call to the trace and passes it on.
class TracingBridge : public JavaBridge {
public:
    TracingBridge(std::unique_ptr<JavaBridge> inner, Trace& trace) : m_inner(std::move(inner)), m_trace(trace) {}
    bool callStatic(const JavaCall& call) override;
    void openShareSheet(const JavaCall& call) override;

private:
    void record(const JavaCall& call);
    std::unique_ptr<JavaBridge> m_inner;
    Trace& m_trace;
};
