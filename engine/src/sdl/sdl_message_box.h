#pragma once

#include "engine/message_box.h"

#include <memory>

namespace engine {

/// A desktop dialog on a thread of its own; messages that come while one is open queue behind it.
std::unique_ptr<MessageBox> createSdlMessageBox();

} // namespace engine
