/*
 * Reports success for every Java call without doing anything, and answers a share request by
 * opening the file last set, if the viewer is enabled.
 */
#include "DesktopBridge.h"

#include "PictureViewer.h"

namespace {
bool g_openViewer = true;
std::string g_sharedFile;
} // namespace

void DesktopBridge::setOpenViewer(bool open) { g_openViewer = open; }
void DesktopBridge::setSharedFile(std::string path) { g_sharedFile = std::move(path); }

bool DesktopBridge::callStatic(const JavaCall&) { return true; }

void DesktopBridge::openShareSheet(const JavaCall&) {
    if (!g_openViewer || g_sharedFile.empty()) return;
    openPictureViewer(g_sharedFile);
}
