/*
 * Keeps the one bridge in use, a DesktopBridge built on first access.
 */
#include "JavaBridge.h"

#include "DesktopBridge.h"

#include <engine/log.h>

namespace {
std::unique_ptr<JavaBridge>& current() {
    static std::unique_ptr<JavaBridge> bridge = std::make_unique<DesktopBridge>();
    return bridge;
}
} // namespace

JavaBridge& javaBridge() { return *current(); }

std::unique_ptr<JavaBridge> setJavaBridge(std::unique_ptr<JavaBridge> bridge) {
    // After the swap the parameter holds the previous bridge. A null one must not be installed, as
    // javaBridge() dereferences it.
    std::swap(current(), bridge);
    return bridge;
}

void logFailedLookup(const JavaCall& call) {
    engine::log("Failed to find static method id of %s.%s%s", call.classPath.c_str(), call.method.c_str(),
                call.signature.c_str());
}
