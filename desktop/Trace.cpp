/*
 * Writes a trace line for each audio command, sent request and bridge call, then hands the call on
 * unchanged to the wrapped service. The line goes first, so it stands ahead of whatever the inner
 * call itself causes to be written; playEffect is the exception, because its line needs the id
 * that the inner call returns. The audio and HTTP wrappers only hold references, so the wrapped
 * services must outlive them, while TracingBridge owns its inner bridge.
 */
#include "Trace.h"

unsigned TracingAudio::playEffect(const std::string& file, bool loop) {
    const unsigned id = m_inner.playEffect(file, loop);
    // The volume is the inner service's value just after the call; the loop flag is passed on but
    // not written.
    m_trace.write("audio playEffect \"%s\" id=%u volume=%.2f", file.c_str(), id, getEffectsVolume());
    return id;
}

void TracingAudio::stopEffect(unsigned id) {
    m_trace.write("audio stopEffect id=%u", id);
    m_inner.stopEffect(id);
}

void TracingAudio::stopAllEffects() {
    m_trace.write("audio stopAllEffects");
    m_inner.stopAllEffects();
}

void TracingAudio::setEffectsVolume(float volume) {
    m_trace.write("audio setEffectsVolume %.2f", volume);
    m_inner.setEffectsVolume(volume);
}

void TracingAudio::preloadEffect(const std::string& file) {
    m_trace.write("audio preloadEffect \"%s\"", file.c_str());
    m_inner.preloadEffect(file);
}

void TracingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    m_trace.write("audio playBackgroundMusic \"%s\" loop=%d", file.c_str(), loop ? 1 : 0);
    m_inner.playBackgroundMusic(file, loop);
}

void TracingAudio::stopBackgroundMusic() {
    m_trace.write("audio stopBackgroundMusic");
    m_inner.stopBackgroundMusic();
}

void TracingAudio::pauseBackgroundMusic() {
    m_trace.write("audio pauseBackgroundMusic");
    m_inner.pauseBackgroundMusic();
}

void TracingAudio::resumeBackgroundMusic() {
    m_trace.write("audio resumeBackgroundMusic");
    m_inner.resumeBackgroundMusic();
}

void TracingAudio::setBackgroundMusicVolume(float volume) {
    m_trace.write("audio setBackgroundMusicVolume %.2f", volume);
    m_inner.setBackgroundMusicVolume(volume);
}

void TracingHttp::send(engine::HttpRequest request) {
    // Written before the move below, which may leave url and tag empty.
    m_trace.write("http %s tag=\"%s\"", request.url.c_str(), request.tag.c_str());
    m_inner.send(std::move(request));
}

void TracingBridge::record(const JavaCall& call) {
    std::string args;
    // args is empty only before the first argument, so later ones get a comma in front: a and b
    // become "a", "b".
    for (const std::string& arg : call.stringArgs) args += (args.empty() ? "" : ", ") + ("\"" + arg + "\"");
    m_trace.write("bridge %s.%s(%s)", call.classPath.c_str(), call.method.c_str(), args.c_str());
}

bool TracingBridge::callStatic(const JavaCall& call) {
    record(call);
    return m_inner->callStatic(call);
}

void TracingBridge::openShareSheet(const JavaCall& call) {
    record(call);
    m_inner->openShareSheet(call);
}
