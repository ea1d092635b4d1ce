/*
 * Switches from recorded calls to a real audio device once a worker has opened it. Calls that
 * change something ask ready() first: with a device they are forwarded, without one they go into
 * m_kept or m_effects. takeOver() is the single switching point. The worker touches no member: it
 * owns the moved open function and returns its result through the future.
 */
#include "starting_audio.h"

#include "engine/log.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {

namespace {

void writeLogged(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) log("%s", line.c_str());
}

} // namespace

StartingAudio::StartingAudio(std::function<std::unique_ptr<Audio>()> open) : m_open(std::move(open)) {}

// If the worker is still running, get() blocks here until the device has opened.
StartingAudio::~StartingAudio() {
    // A device still unclaimed closes here, on this thread (the taken one with m_real).
    if (m_opening.valid()) writeLogged(m_opening.get().logged);
}

// The zero wait only asks whether the worker is done and does not block. get() empties the future,
// so the takeover cannot happen twice.
Audio* StartingAudio::ready() {
    if (!m_real && m_opening.valid() && m_opening.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        takeOver(m_opening.get());
    return m_real.get();
}

void StartingAudio::start() {
    if (!m_open) return;
    // The exchange leaves m_open empty, which turns any later start() into a no-op at the check
    // above.
    m_opening = std::async(std::launch::async, [open = std::exchange(m_open, nullptr)] {
        Opened opened;
        holdLogLines(&opened.logged); // the log and its observers belong to the main thread
        opened.audio = open();
        holdLogLines(nullptr);
        return opened;
    });
}

Audio& StartingAudio::device() {
    if (!m_real) {
        // Does nothing when the worker already runs; get() then waits for it.
        start();
        takeOver(m_opening.get());
    }
    return *m_real;
}

void StartingAudio::takeOver(Opened opened) {
    writeLogged(opened.logged);
    m_real = opened.audio ? std::move(opened.audio) : std::make_unique<SilentAudio>();
    // Volumes go first, so the music and effects replayed below start at the kept level.
    m_real->setEffectsVolume(m_kept.getEffectsVolume());
    m_real->setBackgroundMusicVolume(m_kept.getBackgroundMusicVolume());
    if (!m_kept.getMusicFile().empty() && (m_kept.isBackgroundMusicPlaying() || m_kept.isMusicPaused())) {
        // Paused music has to be started before it can be paused. Music that was stopped fails the
        // condition above and is not replayed.
        m_real->playBackgroundMusic(m_kept.getMusicFile(), m_musicLoops);
        if (m_kept.isMusicPaused()) m_real->pauseBackgroundMusic();
    }
    // Callers still hold the early ids, so each is tied to the id the device gives. If the first
    // early effect (0x80000000) becomes device effect 1, stopEffect(0x80000000) later stops 1.
    for (const Effect& e : m_effects) m_ids[e.id] = m_real->playEffect(e.file, e.loop);
    m_effects.clear();
}

unsigned StartingAudio::playEffect(const std::string& file, bool loop) {
    if (Audio* real = ready()) return real->playEffect(file, loop);
    const unsigned id = m_nextId++;
    m_effects.push_back({id, file, loop});
    return id;
}

void StartingAudio::stopEffect(unsigned id) {
    if (Audio* real = ready()) {
        auto it = m_ids.find(id);
        // An id without an entry was handed out by the device itself and goes through unchanged.
        if (it == m_ids.end()) return real->stopEffect(id);
        real->stopEffect(it->second);
        m_ids.erase(it);
        return;
    }
    // Dropping the entry means the effect will not be started at takeover.
    std::erase_if(m_effects, [id](const Effect& e) { return e.id == id; });
}

void StartingAudio::stopAllEffects() {
    if (Audio* real = ready()) {
        m_ids.clear();
        return real->stopAllEffects();
    }
    m_effects.clear();
}

void StartingAudio::setEffectsVolume(float volume) {
    if (Audio* real = ready()) return real->setEffectsVolume(volume);
    m_kept.setEffectsVolume(volume);
}

float StartingAudio::getEffectsVolume() const {
    return m_real ? m_real->getEffectsVolume() : m_kept.getEffectsVolume();
}

void StartingAudio::preloadEffect(const std::string& file) {
    // Without a device the request is dropped, not replayed.
    if (Audio* real = ready()) real->preloadEffect(file);
}

void StartingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (Audio* real = ready()) return real->playBackgroundMusic(file, loop);
    m_kept.playBackgroundMusic(file, loop);
    // takeOver() reads the loop choice from here when it replays the music.
    m_musicLoops = loop;
}

void StartingAudio::stopBackgroundMusic() {
    if (Audio* real = ready()) return real->stopBackgroundMusic();
    m_kept.stopBackgroundMusic();
}

void StartingAudio::pauseBackgroundMusic() {
    if (Audio* real = ready()) return real->pauseBackgroundMusic();
    m_kept.pauseBackgroundMusic();
}

void StartingAudio::resumeBackgroundMusic() {
    if (Audio* real = ready()) return real->resumeBackgroundMusic();
    m_kept.resumeBackgroundMusic();
}

void StartingAudio::setBackgroundMusicVolume(float volume) {
    if (Audio* real = ready()) return real->setBackgroundMusicVolume(volume);
    m_kept.setBackgroundMusicVolume(volume);
}

float StartingAudio::getBackgroundMusicVolume() const {
    return m_real ? m_real->getBackgroundMusicVolume() : m_kept.getBackgroundMusicVolume();
}

bool StartingAudio::isBackgroundMusicPlaying() const {
    return m_real ? m_real->isBackgroundMusicPlaying() : m_kept.isBackgroundMusicPlaying();
}

} // namespace engine
