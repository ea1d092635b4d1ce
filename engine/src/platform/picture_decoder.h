#pragma once

// Pictures decoded on worker threads, so that a screen's build or a frame never waits for the
// decoding of the pictures it shows; the GPU upload stays with the thread that owns the context.
#include "engine/image.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

/// One picture being decoded: its size is known at once from the file's header, its pixels when
/// the worker is done.
class PendingPicture {
public:
    int width() const { return m_width; }
    int height() const { return m_height; }
    /// True once the pixels (or the failure) are there; never blocks.
    bool isDone() const;
    /// Waits for the worker and hands the pixels over (empty when the bytes were no picture);
    /// call once.
    Image take();

private:
    friend class PictureDecoder;
    int m_width = 0;
    int m_height = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_doneSignal;
    bool m_done = false;
    std::vector<std::uint8_t> m_bytes; // the worker's until it is done
    Image m_image;
};

/// Decodes picture files on a small pool of worker threads. Only the PNG files decodePng reads
/// are decoded ahead; any other the caller decodes on its own thread.
class PictureDecoder {
public:
    PictureDecoder();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    /// Starts decoding `bytes` (moved from); null, with the bytes left alone, when their header
    /// gives no size.
    std::shared_ptr<PendingPicture> start(std::vector<std::uint8_t>& bytes);
    /// Reads the file at `path` through the asset reader now and decodes it on a worker, to be
    /// claimed by `claim(path)`. Nothing happens for a file that cannot be read or sized.
    void prefetch(const std::string& path);
    /// The decode started by `prefetch(path)`, or null; claimed once.
    std::shared_ptr<PendingPicture> claim(const std::string& path);
    /// Forgets every prefetched picture not yet claimed (the next load reads its file again).
    void dropPrefetched();

private:
    void run();
    static void finish(PendingPicture& picture, Image image);

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::deque<std::shared_ptr<PendingPicture>> m_queue;
    bool m_quit = false;
    std::vector<std::thread> m_workers;                                            // started with the first job
    std::unordered_map<std::string, std::shared_ptr<PendingPicture>> m_prefetched; // caller's thread only
};

} // namespace engine
