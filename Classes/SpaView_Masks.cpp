// The three face masks: a brush drawn over the face builds its mask up one step a movement.
#include "ButtonEffects.h"
#include "MenuTouchDown2.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "SpaTool.h"
#include "SpaView.h"

#include <engine/audio.h>
#include <engine/log.h>
#include <engine/services.h>

using namespace engine;

namespace {

constexpr Point kBrushRest{114, 169};

// Everything in which the masks differ, so that one class can run them all. The member pointers
// name the flags of the view that belong to this mask.
struct MaskRow {
    int tag;
    int mask; // index into masks and dirt
    const char* showerCheck;
    int towelTag;
    const char* sound;
    float backLine; // below this height the brush goes back to the tray
    const char* backLog = nullptr;
    const char* placedLog = nullptr;
    const char* opacityLog = nullptr;
    const char* dotLog = nullptr;
    const char* completeLog = nullptr;
    bool showsPanelWhenComplete = false;
    Point completedRest;
    int voice;
    float voiceDelay;
    // Set once the completion has played; it keeps further strokes over a full mask from playing
    // it again.
    std::uint8_t SpaView::*voiced;
    std::uint8_t SpaView::*done;
};

const MaskRow kMasks[] = {
    {.tag = 1,
     .mask = 0,
     .showerCheck = "checkShower",
     .towelTag = 2,
     .sound = "blue mask.mp3",
     .backLine = 100,
     .backLog = "Back to pos mask1",
     .placedLog = "mask1",
     .opacityLog = "-------Mask1 Opacityyyyyy--------",
     .completeLog = "----Completeeeeeeee Mask1",
     .showsPanelWhenComplete = true,
     .completedRest = kBrushRest,
     .voice = 3,
     .voiceDelay = 0.00001f,
     .voiced = &SpaView::blueMaskVoiced,
     .done = &SpaView::blueMaskDone},
    {.tag = 4,
     .mask = 1,
     .showerCheck = "checkShower2",
     .towelTag = 5,
     .sound = "green mask.mp3",
     .backLine = 100,
     .opacityLog = "-------Mask2 Opacityyyyyy--------",
     .completeLog = "---------Mask two Complete-------",
     .completedRest = kBrushRest,
     .voice = 6,
     .voiceDelay = 0.01f,
     .voiced = &SpaView::pinkMaskVoiced,
     .done = &SpaView::pinkMaskDone},
    {.tag = 10,
     .mask = 2,
     .showerCheck = "checkShower3",
     .towelTag = 11,
     .sound = "pink mask.mp3",
     .backLine = 50,
     .opacityLog = "-------Mask1 Opacityyyyyy--------",
     .dotLog = "Insideee  dotss",
     .showsPanelWhenComplete = true,
     .completedRest = {89, 199},
     .voice = 3,
     .voiceDelay = 0.00001f,
     .voiced = &SpaView::yellowMaskVoiced,
     .done = &SpaView::yellowMaskDone},
};

// The mask's opacity is the progress itself. From 0, 255 painting movements bring it to 255, and
// the next one finds it full and completes it. The shower later lowers the same value.
class MaskTool : public SpaTool {
public:
    MaskTool(SpaView& view, const MaskRow& table) : SpaTool(view), row(table) {}

    void moved(Point finger) override {
        spa.panel()->SettingHide();
        Sprite* brush = spa.bigTools[row.tag];
        Sprite* mask = spa.masks[row.mask];
        // Both tests must hold, so a brush already in the hand does not reset its mask on each
        // movement.
        if (!brush->isVisible() && spa.trayItems[row.tag]->isVisible()) {
            spa.pickUp(row.tag);
            // Raises or lowers the mask to its painting order before any of it shows.
            spa.reorderChild(mask, 13);
            // A mask left half done starts again; a full one stays.
            if (mask->getOpacity() != 255) {
                mask->setOpacity(0);
                // The shower's per-frame check would otherwise go on thinning the mask while the
                // brush builds it up.
                spa.unschedule(row.showerCheck);
            }
            playEffect("Tap button.mp3");
        }
        // Comes before the brush is moved, so a finger down at the tray sends it home instead of
        // dragging it along.
        if (finger.y < row.backLine) {
            if (row.backLog) log("%s", row.backLog);
            spa.panel()->SettingShow();
            spa.eyeOpen();
            spa.putBack(row.tag, kBrushRest);
            return;
        }
        brush->setPosition(designPoint(finger.x - 30, finger.y + 70));
        // The sensor lies 55 left of and 30 below the brush's position, and it alone decides
        // whether the face is being painted.
        spa.tipSensor->setPosition(designPoint(finger.x - 85, finger.y + 40));
        spa.tipSensor->setScale(meanScale(1.2f));
        if (row.placedLog) log("%s", row.placedLog);
        // The mask must be touched and the finger must also be right of 300, which keeps strokes
        // near the tray from painting.
        if (!spa.meets(spa.tipSensor, mask) || finger.x <= 300) return;

        spa.eyeClose();
        spa.startWorkingSound(row.sound, spa.maskSoundEffect);
        // The completion runs only while the voiced flag is 0, but the done flag is set again by
        // each stroke over a full mask.
        if (mask->getOpacity() == 255) {
            if (!(spa.*row.voiced)) complete();
            spa.*row.done = 1;
        } else {
            mask->setOpacity(mask->getOpacity() + 1);
            log("%s", row.opacityLog);
        }
        wetTheFace();
    }

    void released(Point) override {
        spa.eyeOpen();
        spa.putBack(row.tag, kBrushRest);
        audio().stopEffect(spa.maskSoundEffect);
    }

private:
    // A brushed face needs the shower again: its towel waits and the drops are gone.
    void wetTheFace() {
        for (Sprite* dot : spa.brushDots) {
            if (!spa.meets(spa.tipSensor, dot)) continue;
            // At 150 the towel is refused by Towel::moved until a shower brings it back to 255.
            spa.trayMenus[row.towelTag]->setOpacity(150);
            spa.hideDrops();
            if (row.dotLog) log("%s", row.dotLog);
        }
    }

    void complete() {
        if (row.completeLog) log("%s", row.completeLog);
        spa.eyeOpen();
        // The resting place can differ from the one used on release: the third mask's brush goes
        // to 89, 199 here.
        spa.putBack(row.tag, row.completedRest);
        if (row.showsPanelWhenComplete) spa.panel()->SettingShow();
        spa.queueVoice(row.voice, row.voiceDelay);
        spa.tool_finish_prtcl();
        spa.*row.voiced = 1;
    }

    // A reference into the static table, which outlives the tools. A row built on the stack would
    // leave it dangling.
    const MaskRow& row;
};

} // namespace

void addMaskTools(SpaView& spa, SpaToolTable& tools) {
    // The loop variable must stay a reference, since each tool keeps the address of its row.
    for (const MaskRow& row : kMasks) tools[row.tag] = std::make_unique<MaskTool>(spa, row);
}
