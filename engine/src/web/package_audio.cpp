/*
 * Passes sound calls on to the inner backend, holding back those whose file is still to come.
 * pendingAsset() decides which way a call goes; held effects, preloads and music are kept apart,
 * each with its package name, until arrived() hands them to the backend.
 */
#include "package_audio.h"

#include "asset_packages.h"
#include "engine/files.h"

#include <algorithm>

namespace engine::web {

unsigned PackageAudio::playEffect(const std::string& file, bool loop) {
    const auto pending = pendingAsset(m_files.assetPath(file));
    if (!pending) return m_inner.playEffect(file, loop);
    // The caller needs an id before the backend can give one. The first is 4294967295, the next
    // 4294967294; each stays good after the effect starts, through m_startedLate.
    const unsigned id = m_nextWaitingId--;
    m_waitingEffects.push_back({id, file, loop, pending->package});
    requestPackage(pending->package);
    return id;
}

// An id can be in one of three states. A waiting effect is dropped and never starts; one that
// started late is stopped under the backend's id, so 4294967295 may become 7; anything else is
// already the backend's own id.
void PackageAudio::stopEffect(unsigned id) {
    const auto waiting = std::find_if(m_waitingEffects.begin(), m_waitingEffects.end(),
                                      [id](const WaitingEffect& e) { return e.id == id; });
    if (waiting != m_waitingEffects.end()) {
        m_waitingEffects.erase(waiting);
        return;
    }
    if (auto late = m_startedLate.find(id); late != m_startedLate.end()) {
        m_inner.stopEffect(late->second);
        m_startedLate.erase(late);
        return;
    }
    m_inner.stopEffect(id);
}

void PackageAudio::stopAllEffects() {
    m_waitingEffects.clear();
    m_startedLate.clear();
    m_inner.stopAllEffects();
}

void PackageAudio::preloadEffect(const std::string& file) {
    // A preload must not reach the backend before the file does: a miss there is for good.
    if (const auto pending = pendingAsset(m_files.assetPath(file)))
        m_waitingPreloads.emplace_back(file, pending->package);
    else
        m_inner.preloadEffect(file);
}

void PackageAudio::playBackgroundMusic(const std::string& file, bool loop) {
    const auto pending = pendingAsset(m_files.assetPath(file));
    if (!pending) {
        // Without this, music asked for earlier would replace the newer track when its package
        // arrives.
        m_waitingMusic.reset();
        m_inner.playBackgroundMusic(file, loop);
        return;
    }
    m_inner.stopBackgroundMusic(); // what played before is replaced now, as it would be at once
    // Music comes in its turn: asking for it now would slow down the pictures a screen waits for.
    m_waitingMusic = WaitingMusic{file, loop, false, pending->package};
}

void PackageAudio::stopBackgroundMusic() {
    m_waitingMusic.reset();
    m_inner.stopBackgroundMusic();
}

void PackageAudio::pauseBackgroundMusic() {
    if (m_waitingMusic)
        m_waitingMusic->paused = true;
    else
        m_inner.pauseBackgroundMusic();
}

void PackageAudio::resumeBackgroundMusic() {
    if (m_waitingMusic)
        m_waitingMusic->paused = false;
    else
        m_inner.resumeBackgroundMusic();
}

bool PackageAudio::isBackgroundMusicPlaying() const {
    return m_waitingMusic ? !m_waitingMusic->paused : m_inner.isBackgroundMusicPlaying();
}

// Preloads go first, so that an effect from the same package finds its file preloaded. The
// predicates do the work as well as choose what to erase: each entry is tested once, so it starts
// once.
void PackageAudio::arrived(const std::string& package) {
    std::erase_if(m_waitingPreloads, [&](const auto& preload) {
        if (preload.second != package) return false;
        m_inner.preloadEffect(preload.first);
        return true;
    });
    std::erase_if(m_waitingEffects, [&](const WaitingEffect& e) {
        if (e.package != package) return false;
        m_startedLate[e.id] = m_inner.playEffect(e.file, e.loop);
        return true;
    });
    if (m_waitingMusic && m_waitingMusic->package == package) {
        const WaitingMusic music = std::move(*m_waitingMusic);
        m_waitingMusic.reset();
        m_inner.playBackgroundMusic(music.file, music.loop);
        // Music paused while it waited is started and paused at once, so that a later resume finds
        // a track in the backend.
        if (music.paused) m_inner.pauseBackgroundMusic();
    }
}

} // namespace engine::web
