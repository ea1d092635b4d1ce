#pragma once

#include "engine/message_box.h"

#include <string>
#include <vector>

namespace engine {

/// Logs and keeps each message, so a test can read what the player was shown.
class RecordingMessageBox : public LogMessageBox {
public:
    struct Shown {
        std::string message;
        std::string title;
    };
    void show(const std::string& message, const std::string& title) override;
    const std::vector<Shown>& getShown() const { return m_shown; }

private:
    std::vector<Shown> m_shown;
};

} // namespace engine
