#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A message shown to the player; show() returns at once, the frame loop never waits on it.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const std::string& message, const std::string& title) = 0;
};

/// Logs and keeps each message (tests, headless runs).
class RecordingMessageBox : public MessageBox {
public:
    struct Shown {
        std::string message;
        std::string title;
    };
    void show(const std::string& message, const std::string& title) override;
    const std::vector<Shown>& shown() const { return m_shown; }

private:
    std::vector<Shown> m_shown;
};

/// A desktop dialog on a thread of its own; messages that come while one is open queue behind it.
std::unique_ptr<MessageBox> createSdlMessageBox();

} // namespace engine
