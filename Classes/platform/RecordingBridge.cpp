/*
 * Records calls instead of making them; those listed in missing fail.
 */
#include "RecordingBridge.h"

bool RecordingBridge::callStatic(const JavaCall& call) {
    if (missing.count(call.method)) {
        logFailedLookup(call);
        return false;
    }
    calls.push_back(call);
    return true;
}
