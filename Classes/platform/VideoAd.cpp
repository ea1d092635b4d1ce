/*
 * Turns each ad report into a message box and a stored flag. The flag is flushed at once, so it
 * does not depend on a later save.
 */
#include "VideoAd.h"

#include "GameState.h"

#include <engine/message_box.h>
#include <engine/services.h>
#include <engine/settings.h>

namespace {

void report(const char* message, bool available) {
    engine::messageBox().show(message, message);
    engine::settings().setBool(kKeyIsAdColonyAdAvailable, available);
    (void)engine::settings().flush(); // a failed write is logged by the store
}

} // namespace

void reportVideoAdAvailable() { report("AdColony ad Available", true); }

void reportVideoAdShown() { report("AdColony Video Compelte", false); }
