/*
 * Holds the process-wide table of service pointers, filled with fallback objects on first use, and
 * lets a ScopedServices swap entries in it for as long as it lives.
 */
#include "engine/services.h"

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/http.h"
#include "engine/message_box.h"
#include "engine/settings.h"

namespace engine {
namespace {

Services makeFallbacks() {
    // Leaked on purpose: they must outlive every static that might still use them at exit.
    static auto* audio = new RecordingAudio;
    static auto* settings = new SettingsStore;
    static auto* http = new RecordingHttpClient;
    static auto* files = new Files;
    static auto* box = new RecordingMessageBox;
    static auto* app = new Application;
    return Services{audio, settings, http, files, box, app};
}

} // namespace

Services& services() {
    static Services current = makeFallbacks();
    return current;
}

// The whole table is copied before anything changes. A null member of the replacement leaves the
// current service in place.
ScopedServices::ScopedServices(const Services& replacement) : m_saved(services()) {
    Services& s = services();
    if (replacement.audio) s.audio = replacement.audio;
    if (replacement.settings) s.settings = replacement.settings;
    if (replacement.http) s.http = replacement.http;
    if (replacement.files) s.files = replacement.files;
    if (replacement.messageBox) s.messageBox = replacement.messageBox;
    if (replacement.application) s.application = replacement.application;
}

// Puts back the whole saved table, so nested scopes must end in reverse order of their creation.
ScopedServices::~ScopedServices() { services() = m_saved; }

} // namespace engine
