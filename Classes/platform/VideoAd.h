#pragma once

/// The Java layer's reports about the video advertisement, as its native entry points receive
/// them: each shows the engine's message box and stores "isAdColonyAdAvailable" (flushed).
void reportVideoAdAvailable();
void reportVideoAdShown();
