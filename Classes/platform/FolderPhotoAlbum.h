#pragma once

#include "PhotoAlbum.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// The desktop's photo album: every picture kept becomes a PNG of its own in a folder, named
/// after the local time it was taken ("photo_2025-01-31_16-05-09.png"; "-2", "-3", ... added
/// when that name is taken). A worker thread encodes and writes, so keeping costs the frame
/// nothing but a hand-over.
class FolderPhotoAlbum final : public PhotoAlbum {
public:
    using Clock = std::function<std::time_t()>;

    /// An album in `folder`, created with the first picture; `clock` names the pictures.
    explicit FolderPhotoAlbum(
        std::string folder, Clock clock = [] { return std::time(nullptr); });
    /// Writes every picture still waiting, then stops the worker.
    ~FolderPhotoAlbum() override;
    FolderPhotoAlbum(const FolderPhotoAlbum&) = delete;
    FolderPhotoAlbum& operator=(const FolderPhotoAlbum&) = delete;

    void keep(engine::Image picture) override;
    /// Waits until every picture kept so far is written; then logs, on the calling (main)
    /// thread, the ones that could not be. keep() logs those of earlier pictures too.
    void finishWriting();

    const std::string& folder() const { return m_folder; }

private:
    struct Job {
        engine::Image picture;
        std::string stem; // the file name without ".png"
    };

    void run();
    void logFailures();

    std::string m_folder;
    Clock m_clock;

    std::mutex m_mutex;
    std::condition_variable m_wake; // a job arrived, or the album closes
    std::condition_variable m_idle; // the last job is written
    std::deque<Job> m_jobs;
    bool m_writing = false;
    bool m_closing = false;
    std::vector<std::string> m_failures;
    std::thread m_worker; // last: it starts once everything above exists
};
