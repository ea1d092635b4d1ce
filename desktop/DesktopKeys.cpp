/*
 * Matches key names exactly and turns each into a view-scale request or a full-screen toggle on
 * the host.
 */
#include "DesktopKeys.h"

#include "platform/ViewFit.h"

#include <engine/host.h>

void handleDesktopKey(engine::Host& host, const std::string& keyName) {
    if (keyName == "F9")
        requestViewScale("89");
    else if (keyName == "F10")
        requestViewScale("-91");
    else if (keyName == "F11")
        requestViewScale("99");
    else if (keyName == "F")
        host.setFullscreen(!host.isFullscreen());
}
