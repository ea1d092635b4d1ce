/*
 * Stores pictures as PNG files from a worker thread. keep() queues a picture with its name and
 * wakes run(), which encodes and writes it outside the lock. Failures travel back as text under
 * the same mutex and are logged by whichever thread next calls keep() or finishWriting().
 */
#include "FolderPhotoAlbum.h"

#include <engine/log.h>
#include <engine/png.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Uses localtime_r, which fills the caller's own struct instead of a shared one.
std::string stemFor(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stem[40];
    std::strftime(stem, sizeof stem, "photo_%Y-%m-%d_%H-%M-%S", &local);
    return stem;
}

// Writes `png` under a name of its own in `folder`; "" when done, else what went wrong. Written
// beside its final name and renamed, so the album never holds half a picture. Worker thread: no log.
std::string writeNew(const fs::path& folder, const std::string& stem, const std::vector<std::uint8_t>& png) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return folder.string() + ": " + ec.message();
    fs::path target = folder / (stem + ".png");
    // Tries "-2", "-3" and so on until a name is free. A failing exists() returns false, which
    // also ends the loop.
    for (int n = 2; fs::exists(target, ec); ++n) target = folder / (stem + "-" + std::to_string(n) + ".png");
    const fs::path part = target.string() + ".part";
    std::ofstream out(part, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the last bytes, so the check has to follow it to catch a full disk.
    out.close();
    if (!out) {
        const std::string reason = std::strerror(errno);
        fs::remove(part, ec);
        return part.string() + ": " + reason;
    }
    fs::rename(part, target, ec);
    if (ec) {
        fs::remove(part, ec);
        return target.string() + ": " + ec.message();
    }
    return {};
}

} // namespace

FolderPhotoAlbum::FolderPhotoAlbum(std::string folder, Clock clock)
    : m_folder(std::move(folder)), m_clock(std::move(clock)), m_worker([this] { run(); }) {}

FolderPhotoAlbum::~FolderPhotoAlbum() {
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void FolderPhotoAlbum::keep(engine::Image picture) {
    logFailures();
    if (picture.empty()) return;
    {
        std::lock_guard lock(m_mutex);
        // The name is fixed here, so it tells when the picture was kept and not when the worker
        // reached it.
        m_jobs.push_back({std::move(picture), stemFor(m_clock())});
    }
    m_wake.notify_one();
}

void FolderPhotoAlbum::finishWriting() {
    {
        std::unique_lock lock(m_mutex);
        // An empty queue is not enough: the job being written has already left it, and m_writing
        // stands for that one.
        m_idle.wait(lock, [this] { return m_jobs.empty() && !m_writing; });
    }
    logFailures();
}

void FolderPhotoAlbum::logFailures() {
    std::vector<std::string> failures;
    {
        std::lock_guard lock(m_mutex);
        failures.swap(m_failures);
    }
    for (const std::string& failure : failures) engine::log("Photo album: cannot keep %s", failure.c_str());
}

void FolderPhotoAlbum::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
        // Closing alone does not end the loop; the queue is drained first.
        if (m_jobs.empty()) return; // closing, with everything written
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_writing = true;
        // Encoding and writing are slow, so the lock is released to let keep() go on queueing.
        lock.unlock();
        std::string failure = writeNew(m_folder, job.stem, engine::encodePng(job.picture, true));
        lock.lock();
        m_writing = false;
        if (!failure.empty()) m_failures.push_back(std::move(failure));
        if (m_jobs.empty()) m_idle.notify_all();
    }
}
