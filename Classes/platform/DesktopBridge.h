#pragma once

#include "JavaBridge.h"

#include <string>

/// The desktop has no Java layer and needs none: promotion, advertising and the multi-touch
/// switch have nothing to do there, so every call is answered at once, quietly. Sharing opens
/// the saved picture in the desktop's default viewer instead (in a browser: its share sheet, or
/// a download), unless turned off.
class DesktopBridge : public JavaBridge {
public:
    bool callStatic(const JavaCall& call) override;
    void openShareSheet(const JavaCall& call) override;

    /// Whether sharing opens the picture with the desktop's viewer (xdg-open).
    static void setOpenViewer(bool open);
    /// The file that sharing opens.
    static void setSharedFile(std::string path);
};
