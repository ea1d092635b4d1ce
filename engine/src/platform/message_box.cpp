/*
 * Writes a message to the log, title first, and returns at once.
 */
#include "engine/message_box.h"

#include "engine/log.h"

namespace engine {

void LogMessageBox::show(const std::string& message, const std::string& title) {
    log("message box: %s: %s", title.c_str(), message.c_str());
}

} // namespace engine
