#include "package_audio.h"

#include "asset_packages.h"
#include "engine/files.h"

namespace engine::web {

void PackageAudio::playBackgroundMusic(const std::string& file, bool loop) {
    const auto pending = pendingAsset(m_files.assetPath(file));
    if (!pending) {
        m_waiting.reset();
        m_inner.playBackgroundMusic(file, loop);
        return;
    }
    m_inner.stopBackgroundMusic(); // what played before is replaced now, as it would be at once
    m_waiting = WaitingMusic{file, loop, false, pending->package};
    requestPackage(pending->package);
}

void PackageAudio::stopBackgroundMusic() {
    m_waiting.reset();
    m_inner.stopBackgroundMusic();
}

void PackageAudio::pauseBackgroundMusic() {
    if (m_waiting)
        m_waiting->paused = true;
    else
        m_inner.pauseBackgroundMusic();
}

void PackageAudio::resumeBackgroundMusic() {
    if (m_waiting)
        m_waiting->paused = false;
    else
        m_inner.resumeBackgroundMusic();
}

bool PackageAudio::isBackgroundMusicPlaying() const {
    return m_waiting ? !m_waiting->paused : m_inner.isBackgroundMusicPlaying();
}

void PackageAudio::arrived(const std::string& package) {
    if (!m_waiting || m_waiting->package != package) return;
    const WaitingMusic music = std::move(*m_waiting);
    m_waiting.reset();
    m_inner.playBackgroundMusic(music.file, music.loop);
    if (music.paused) m_inner.pauseBackgroundMusic();
}

} // namespace engine::web
