#pragma once

#include "engine/http.h"
#include "engine/message_box.h"

#include <memory>
#include <string>

namespace engine {

/// The HTTP client of the platform the engine is built for: libcurl on one worker thread on a
/// desktop, the browser's fetch on the web.
std::unique_ptr<HttpClient> createHttpClient();

/// The platform's dialog for a player's message, which never blocks the frame loop: a desktop
/// dialog on a thread of its own (messages that come while one is open queue behind it), or a
/// box drawn over the page on the web.
std::unique_ptr<MessageBox> createWindowMessageBox();

/// Makes the latest renames inside `folder` last: the folder is synced to disk on a desktop; on
/// the web the writable folder is written to the browser's lasting storage.
void syncFolder(const std::string& folder);

} // namespace engine
