#include "platform/platform_backends.h"

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

// SDL's dialog blocks its caller until dismissed, so it runs on its own thread. The thread owns
// its share of the state, so a dialog still open when the box goes cannot outlive what it uses.
class SdlMessageBox final : public LogMessageBox {
    struct Message {
        std::string text;
        std::string title;
    };
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<Message> queue;
        bool quit = false;
        bool busy = false;
    };

public:
    SdlMessageBox() : m_state(std::make_shared<State>()) {
        m_thread = std::thread([state = m_state] { run(*state); });
    }

    ~SdlMessageBox() override {
        bool busy;
        {
            std::lock_guard lock(m_state->mutex);
            m_state->quit = true;
            m_state->queue.clear();
            busy = m_state->busy;
        }
        m_state->wake.notify_one();
        // An open dialog is left to the player (or the process's exit) rather than waited for.
        if (busy)
            m_thread.detach();
        else
            m_thread.join();
    }

    void show(const std::string& message, const std::string& title) override {
        LogMessageBox::show(message, title);
        {
            std::lock_guard lock(m_state->mutex);
            m_state->queue.push_back({message, title});
        }
        m_state->wake.notify_one();
    }

private:
    static void run(State& s) {
        std::unique_lock lock(s.mutex);
        for (;;) {
            s.wake.wait(lock, [&s] { return s.quit || !s.queue.empty(); });
            if (s.quit) return;
            Message next = std::move(s.queue.front());
            s.queue.pop_front();
            s.busy = true;
            lock.unlock();
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, next.title.c_str(), next.text.c_str(), nullptr);
            lock.lock();
            s.busy = false;
        }
    }

    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<MessageBox> createWindowMessageBox() { return std::make_unique<SdlMessageBox>(); }

} // namespace engine
