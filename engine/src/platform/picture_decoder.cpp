/*
 * Turns PNG bytes into pixels on two worker threads, or on the caller's own thread where workers
 * are not built in. start() takes the size from the header and queues the picture; run() takes
 * pictures in order, decodes them with the queue's lock released and passes the result to
 * finish(), which wakes take(). One mutex guards the queue and the quit flag, and each picture has
 * its own for its result.
 */
#include "platform/picture_decoder.h"

#include "engine/asset_reader.h"
#include "engine/png.h"
#include "platform/worker_threads.h"

namespace engine {
namespace {

// Two workers keep a screen's pictures coming without taking the cores the GL driver draws with.
constexpr unsigned kWorkers = 2;

} // namespace

bool PendingPicture::isDone() const {
    std::lock_guard lock(m_mutex);
    return m_done;
}

Image PendingPicture::take() {
    std::unique_lock lock(m_mutex);
    m_doneSignal.wait(lock, [this] { return m_done; });
    return std::move(m_image);
}

PictureDecoder::PictureDecoder() = default;

PictureDecoder::~PictureDecoder() {
    std::deque<std::shared_ptr<PendingPicture>> left;
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so a worker cannot find it false, miss the notify and then sleep
        // while join() waits for it.
        m_quit = true;
        left.swap(m_queue);
    }
    m_work.notify_all();
    for (std::thread& t : m_workers) t.join();
    // A texture may outlive its context: what was never decoded reads as no picture, never as a wait.
    for (auto& picture : left) finish(*picture, Image{});
}

Image PictureDecoder::decoded(const PendingPicture& picture) {
    Image image = decodePng(picture.m_bytes);
    // The header's size was given out before decoding, so pixels of another size count as a failed
    // decode.
    if (image.width != picture.m_width || image.height != picture.m_height) return Image{};
    return image;
}

void PictureDecoder::finish(PendingPicture& picture, Image image) {
    {
        std::lock_guard lock(picture.m_mutex);
        picture.m_image = std::move(image);
        picture.m_bytes = {};
        picture.m_done = true;
    }
    picture.m_doneSignal.notify_all();
}

std::shared_ptr<PendingPicture> PictureDecoder::start(std::vector<std::uint8_t>& bytes) {
    int w = 0, h = 0;
    if (!isPlainPng(bytes, &w, &h)) return nullptr;
    auto picture = std::make_shared<PendingPicture>();
    picture->m_width = w;
    picture->m_height = h;
    picture->m_bytes = std::move(bytes);
    if constexpr (!kWorkerThreads) {
        finish(*picture, decoded(*picture));
        return picture;
    }
    {
        std::lock_guard lock(m_mutex);
        while (m_workers.size() < kWorkers) m_workers.emplace_back([this] { run(); });
        m_queue.push_back(picture);
    }
    m_work.notify_one();
    return picture;
}

void PictureDecoder::prefetch(const std::string& path) {
    if (m_prefetched.count(path)) return;
    std::vector<std::uint8_t> bytes;
    if (!assetReader().read(path, bytes)) return;
    if (auto picture = start(bytes)) m_prefetched.emplace(path, std::move(picture));
}

std::shared_ptr<PendingPicture> PictureDecoder::claim(const std::string& path) {
    auto it = m_prefetched.find(path);
    if (it == m_prefetched.end()) return nullptr;
    auto picture = std::move(it->second);
    m_prefetched.erase(it);
    return picture;
}

// A queued job holds its own reference, so a dropped picture still waiting there is decoded all
// the same.
void PictureDecoder::dropPrefetched() { m_prefetched.clear(); }

void PictureDecoder::run() {
    for (;;) {
        std::shared_ptr<PendingPicture> picture;
        {
            std::unique_lock lock(m_mutex);
            m_work.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            // The destructor empties the queue under the same lock that sets the flag, so front()
            // below would have nothing to read.
            if (m_quit) return;
            picture = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Only this worker touches the bytes until the picture is marked done.
        finish(*picture, decoded(*picture));
    }
}

} // namespace engine
