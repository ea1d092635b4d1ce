/*
 * Passes each message to LogMessageBox, then keeps it in m_shown in call order.
 */
#include "engine/testing/recording_message_box.h"

namespace engine {

void RecordingMessageBox::show(const std::string& message, const std::string& title) {
    LogMessageBox::show(message, title);
    m_shown.push_back({message, title});
}

} // namespace engine
