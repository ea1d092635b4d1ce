/*
 * Shows messages in an SDL dialog, or just keeps them in a list. For the dialog, show() logs the
 * message, queues it under the mutex and wakes the worker thread; run() takes messages out one at
 * a time, so they appear in the order they came.
 */
#include "engine/message_box.h"

#include "service_log.h"

#include <SDL.h>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

void RecordingMessageBox::show(const std::string& message, const std::string& title) {
    detail::serviceLog("message box: %s: %s", title.c_str(), message.c_str());
    m_shown.push_back({message, title});
}

namespace {

// SDL's dialog blocks its caller until dismissed, so it runs on its own thread.
class SdlMessageBox final : public MessageBox {
public:
    SdlMessageBox() : m_thread([this] { run(); }) {}

    ~SdlMessageBox() override {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
            m_queue.clear();
        }
        m_wake.notify_one();
        // A dialog still open is left to the process's exit rather than waited for.
        if (m_busy) m_thread.detach();
        else m_thread.join();
    }

    void show(const std::string& message, const std::string& title) override {
        detail::serviceLog("message box: %s: %s", title.c_str(), message.c_str());
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back({message, title});
        }
        m_wake.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(m_mutex);
        for (;;) {
            // The test runs under the lock, so a message queued before the wait begins is not
            // missed and a stray wake-up goes back to waiting.
            m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            if (m_quit) return;
            RecordingMessageBox::Shown next = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            // Unlocked while the dialog is up, so show() can go on queueing without blocking its
            // caller.
            lock.unlock();
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, next.title.c_str(), next.message.c_str(),
                                     nullptr);
            lock.lock();
            m_busy = false;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<RecordingMessageBox::Shown> m_queue;
    std::atomic<bool> m_busy{false};
    bool m_quit = false;
    // Declared last: members are initialised in this order, so the mutex, queue and flags exist
    // before run() starts using them.
    std::thread m_thread;
};

} // namespace

std::unique_ptr<MessageBox> createSdlMessageBox() { return std::make_unique<SdlMessageBox>(); }

} // namespace engine
