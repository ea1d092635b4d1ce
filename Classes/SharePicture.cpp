/*
 * Turns a node into a shared picture: drawWindow renders it, the caller takes an Image from the
 * texture, and saveAndShare writes that to one fixed path before it opens the sheet.
 */
#include "SharePicture.h"

#include "ScreenMetrics.h"
#include "platform/demoClass.h"

#include <engine/director.h>
#include <engine/files.h>
#include <engine/log.h>
#include <engine/node.h>
#include <engine/services.h>

using namespace engine;

RefPtr<RenderTexture> drawWindow(Node& subject) {
    Director::instance().getTextureCache().removeAll();
    auto capture = RenderTexture::create(kWindowWidth, kWindowHeight);
    if (!capture) return nullptr;
    // The draw has to stay between begin and end, which direct it into the texture instead of the
    // window.
    capture->begin();
    capture->draw(subject);
    capture->end();
    return capture;
}

std::string savedPicturePath() { return files().writablePath(kSavedPicture); }

bool saveCapture(const Image& picture, bool withAlpha) { return picture.saveToFile(savedPicturePath(), withAlpha); }

void saveAndShare(const Image& picture, bool withAlpha, bool logSuccess) {
    if (!saveCapture(picture, withAlpha)) {
        log("Image not saved: nothing to share");
        return;
    }
    if (logSuccess) log("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}
