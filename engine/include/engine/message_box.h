#pragma once

#include <string>

namespace engine {

/// A message shown to the player; show() returns at once, the frame loop never waits on it.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const std::string& message, const std::string& title) = 0;
};

/// Writes each message to the log (headless runs, no desktop to show it on).
class LogMessageBox : public MessageBox {
public:
    void show(const std::string& message, const std::string& title) override;
};

} // namespace engine
