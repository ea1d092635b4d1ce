// Showers wash the masks off and leave drops on the face; towels wipe the drops one by one.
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

constexpr Point kTowelRest{108, 327};

// How one shower differs from the others. The mask index must match the one the brush uses, or the
// shower would wash a different layer.
struct ShowerRow {
    int tag;
    int mask; // index into masks and dirt
    // The key under which the per-frame check is scheduled. The mask's row repeats the same text
    // to cancel it, so both must change together.
    const char* check;
    void (SpaView::*checkFn)();
    int towelTag;
    bool maskFirst = false;     // a wash step takes from the mask before the dirt
    bool unlocksAtOnce = false; // the towel is usable as soon as the shower works
    const char* dropsLog = nullptr;
    const char* checkLog = nullptr;
    int dirtVoice;
    bool showsPanelAfterDirt = false;
    const char* dirtLogs[2] = {nullptr, nullptr};
    // Used only when the per-frame check ends the wash; the finger's own wash steps pass 0.5
    // instead.
    float stopDelay; // of the per-frame check's completion
    std::uint8_t SpaView::*done;
};

// The order matters: checkShower, checkShower2 and checkShower3 pick their rows by index.
const ShowerRow kShowers[] = {
    {.tag = 3,
     .mask = 0,
     .check = "checkShower",
     .checkFn = &SpaView::checkShower,
     .towelTag = 2,
     .maskFirst = true,
     .dropsLog = "On loc display drops",
     .checkLog = "checkShower.....",
     .dirtVoice = 4,
     .stopDelay = 0.5f,
     .done = &SpaView::blueWashDone},
    {.tag = 6,
     .mask = 1,
     .check = "checkShower2",
     .checkFn = &SpaView::checkShower2,
     .towelTag = 5,
     .dirtVoice = 10,
     .showsPanelAfterDirt = true,
     .dirtLogs = {"Complete Mask2 shower particle", "---------Shower two Complete-------"},
     .stopDelay = 0.5f,
     .done = &SpaView::pinkWashDone},
    {.tag = 12,
     .mask = 2,
     .check = "checkShower3",
     .checkFn = &SpaView::checkShower3,
     .towelTag = 11,
     .unlocksAtOnce = true,
     .dirtVoice = 4,
     .showsPanelAfterDirt = true,
     .dirtLogs = {"Complete Mask3333 shower particle", nullptr},
     .stopDelay = 0.2f,
     .done = &SpaView::yellowWashDone},
};

// What every shower does with the finger: it comes off the tray spraying and follows.
void carryShower(SpaView& spa, int tag, Point finger) {
    spa.panel()->SettingHide();
    // The spray is started on pick-up only and then just follows.
    if (spa.takeFromTray(tag)) spa.showerParticle->reset();
    spa.startWorkingSound("shower.mp3", spa.showerSoundEffect);
    // Outside this area the shower stays where it was last put, while its sound goes on.
    if (finger.y < 1000 && finger.x > 100) {
        // The spray sits 250 left of and 625 above the shower's own position, so the two offsets
        // must change together.
        spa.showerParticle->setPosition(designPoint(finger.x - 150, finger.y + 75));
        spa.bigTools[tag]->setPosition(designPoint(finger.x + 100, finger.y - 550));
    }
}

// The shower goes back to the tray, silent.
void stowShower(SpaView& spa, int tag) {
    spa.putBack(tag, kShowerRest);
    spa.park(spa.showerParticle);
}

// The mask and the dirt under it are gone: the job is done and the towel may come.
void finishWash(SpaView& spa, const ShowerRow& row, float stopDelay) {
    // Both layers are forced to 0, however much is left. The wash steps take 0 as nothing to do,
    // so the same wash is not finished twice.
    spa.masks[row.mask]->setOpacity(0);
    spa.dirt[row.mask]->setOpacity(0);
    spa.*row.done = 1;
    spa.tool_finish_prtcl();
    stowShower(spa, row.tag);
    // Full opacity is what lets Towel::moved accept the towel.
    spa.trayMenus[row.towelTag]->setOpacity(255);
    spa.scheduleStopSound(stopDelay);
}

// Also ends the mask: once the dirt is down to its last 10, finishWash clears the mask too, even
// if much of it still shows.
void finishDirt(SpaView& spa, const ShowerRow& row) {
    spa.soundBusy = 0;
    audio().stopEffect(spa.showerSoundEffect);
    spa.eyeOpen();
    spa.queueVoice(row.dirtVoice, 0.01f);
    if (row.tag == 3) spa.dirtOneVoiced = 1;
    finishWash(spa, row, 0.5f);
    if (row.showsPanelAfterDirt) spa.panel()->SettingShow();
    for (const char* line : row.dirtLogs)
        if (line) log("%s", line);
}

// Takes 2 from a layer above 10 and says so; one at 10 or less is left for the wash to finish.
bool fades(Sprite* layer) {
    // From 255 a layer goes 253, 251 and so on to 9 in 123 steps, and the next call returns false.
    // Fading thus stops at 9 or 10, and the caller clears the rest.
    if (layer->getOpacity() <= 10) return false;
    layer->setOpacity(layer->getOpacity() - 2);
    return true;
}

// Scheduled by MaskShower::moved, it washes while the finger rests, when no movements arrive. It
// asks the view for the touch because it gets none itself.
void washCheck(SpaView& spa, const ShowerRow& row) {
    const Point finger = spa.touchInDesign();
    if (finger.x < 300 || finger.y < 300) return;
    if (row.checkLog) log("%s", row.checkLog);
    spa.eyeClose();
    Sprite* mask = spa.masks[row.mask];
    // Takes 2 a frame, about two seconds for a full mask at 60 frames a second. Movements take
    // their own 2 on top, so rubbing is quicker.
    if (mask->getOpacity() == 0 || fades(mask)) return;
    finishWash(spa, row, row.stopDelay);
    // Drops already on the face are left as they are, not shown a second time.
    if (!spa.dropsShown) spa.showDrops(SpaView::DropExit::Fade);
    spa.checkPhaseComplete();
}

// Works in two ways at once: each movement over the face fades mask and dirt, and the scheduled
// check fades the mask between movements. Whichever layer runs out first finishes the wash.
class MaskShower : public SpaTool {
public:
    MaskShower(SpaView& view, const ShowerRow& table) : SpaTool(view), row(table) {}

    void moved(Point finger) override {
        carryShower(spa, row.tag, finger);
        SpaView* view = &spa;
        auto check = row.checkFn;
        // The interval of 0 means every frame. The lambda holds the view and the member pointer,
        // so it does not depend on this tool.
        spa.schedule([view, check](float) { (view->*check)(); }, 0.0f, row.check);

        Sprite* mask = spa.masks[row.mask];
        const bool onFace = spa.holds(mask, finger) || spa.holds(spa.headTowel, finger);
        // Stricter than the per-frame check, which starts at a height of 300. At 400, 400 only
        // that check washes the mask.
        if (!onFace || finger.y < 500 || finger.x < 300) return;
        spa.eyeClose();
        if (row.unlocksAtOnce) spa.trayMenus[row.towelTag]->setOpacity(255);
        if (!spa.dropsShown) {
            if (row.dropsLog) log("%s", row.dropsLog);
            spa.showDrops(SpaView::DropExit::Fade);
        }
        if (row.maskFirst) {
            // The result is true only when the wash has just been finished, and then nothing more
            // may be taken in this movement.
            if (washMask()) return;
            // With the mask already at 0 the dirt is left alone, so this shower does nothing more
            // to a face without a mask.
            if (mask->getOpacity() != 0) washDirt();
        } else {
            // The dirt goes first here, then the mask in the same movement. If the dirt runs out,
            // finishDirt has cleared the mask as well, hence the early return.
            if (mask->getOpacity() != 0 && washDirt()) return;
            washMask();
        }
    }

    void released(Point finger) override {
        Sprite* mask = spa.masks[row.mask];
        // Fading stops at 9 or 10, so after a wash only a finished mask, at 0, passes. One brushed
        // for just 1 to 4 steps passes too and is cleared.
        if (finger.y >= 200 && mask->getOpacity() <= 4) {
            mask->setOpacity(0);
            spa.displayDrops();
            spa.trayMenus[row.towelTag]->setOpacity(255);
        }
        spa.soundBusy = 0;
        audio().stopEffect(spa.showerSoundEffect);
        spa.scheduleStopSound(0.2f);
        // Without this the check would keep washing after the finger has left.
        spa.unschedule(row.check);
        stowShower(spa, row.tag);
    }

private:
    // Each returns true when its step finished the wash.
    bool washMask() {
        Sprite* mask = spa.masks[row.mask];
        if (mask->getOpacity() == 0 || fades(mask)) return false;
        finishWash(spa, row, 0.5f);
        return true;
    }

    bool washDirt() {
        spa.eyeClose();
        Sprite* dirt = spa.dirt[row.mask];
        // Same pattern as washMask, but the end goes through finishDirt, which adds the voice and
        // opens the eyes.
        if (dirt->getOpacity() == 0 || fades(dirt)) return false;
        finishDirt(spa, row);
        return true;
    }

    const ShowerRow& row;
};

// The page-5 shower has no mask: it wets the face, unlocks its towel and washes the eye pads off.
class PadShower : public SpaTool {
public:
    static constexpr int kTag = 15;
    using SpaTool::SpaTool;

    void moved(Point finger) override {
        carryShower(spa, kTag, finger);
        // The third mask serves only as an area to hit; its opacity is neither read nor changed.
        const bool onFace = spa.holds(spa.masks[2], finger) || spa.holds(spa.headTowel, finger);
        if (onFace && finger.y >= 500 && finger.x >= 300) {
            spa.eyeClose();
            // Lifts the lock that CucumberSlice put on this towel when a slice was picked up.
            spa.trayMenus[14]->setOpacity(255);
            spa.showDrops(SpaView::DropExit::Fade);
        }
        // Depends on height alone, not on the face test above. Repeated calls do not restart pads
        // that are already sliding.
        if (finger.y >= 600) spa.washPadsOff();
    }

    void released(Point) override {
        spa.soundBusy = 0;
        spa.StopSound();
        spa.checkCucumber();
        spa.showerFiveTouched = 0;
        stowShower(spa, kTag);
    }
};

struct TowelRow {
    int tag;
    const char* backLog;
    bool needsBlueMask;
    int voice; // 0: none
    std::uint8_t SpaView::*done;
};

// The values are given by position, so they must follow the order of the fields in TowelRow.
const TowelRow kTowels[] = {
    {2, "Back to pos towel1", true, 5, &SpaView::towel1Done},
    {5, "Back to pos towel1", false, 7, &SpaView::towel2Done},
    {11, "Back to pos towel1", false, 12, &SpaView::towel3Done},
    {14, "Back to pos towel1", false, 0, &SpaView::towel5Done},
    {17, "Back to pos towel5", false, 18, &SpaView::towel6Done},
};

// The tray menu's opacity doubles as the lock: 150 and 155 are refused, 255 is accepted. The towel
// counts the drops it wipes and finishes at 17.
class Towel : public SpaTool {
public:
    Towel(SpaView& view, const TowelRow& table) : SpaTool(view), row(table) {}

    void moved(Point finger) override {
        // A dimmed towel waits for its shower (or the steam).
        if (spa.trayMenus[row.tag]->getOpacity() <= 250) return;
        spa.panel()->SettingHide();
        spa.takeFromTray(row.tag);
        if (finger.y < 50) {
            released(finger);
            log("%s", row.backLog);
            return;
        }
        Sprite* towel = spa.bigTools[row.tag];
        towel->setPosition(designPoint(finger.x, finger.y + 40));
        // The drip is what touches the drops; the towel's picture is not tested against them.
        spa.towelDrip->setPosition(designPoint(finger.x, finger.y + 50));
        if (!spa.holds(spa.faceArea, finger)) return;
        // The first towel must also overlap the blue mask's sprite before it wipes anything.
        if (row.needsBlueMask && !spa.meets(towel, spa.masks[0])) return;
        spa.eyeClose();
        spa.startWorkingSound("towel.mp3", spa.towelSoundEffect);
        for (Sprite* drop : spa.drops) {
            // Wiped drops are invisible, so going over them again does not count.
            if (!drop->isVisible() || !spa.meets(drop, spa.towelDrip)) continue;
            // A drop may still be running an action from when it was shown, which could go on
            // changing it after it is hidden.
            drop->stopAllActions();
            drop->setVisible(false);
            if (++spa.dropsWiped == 17) {
                complete();
                // The towel is already back on the tray, so the remaining drops are not tested in
                // this movement.
                return;
            }
        }
    }

    void released(Point) override {
        silence();
        spa.panel()->SettingShow();
        spa.eyeOpen();
        spa.putBack(row.tag, kTowelRest);
    }

private:
    void silence() {
        spa.soundBusy = 0;
        audio().stopEffect(spa.towelSoundEffect);
        spa.StopSound();
    }

    void complete() {
        spa.panel()->SettingShow();
        silence();
        spa.eyeOpen();
        if (row.voice != 0) spa.queueVoice(row.voice, 0.01f);
        spa.tool_finish_prtcl();
        // Lets the next shower show its drops, as the mask showers do so only while this is 0.
        spa.dropsShown = 0;
        spa.*row.done = 1;
        if (row.tag == 5) spa.eyebrowsDone = 1;
        spa.putBack(row.tag, kTowelRest);
        // Locks the towel at once, so the rest of the same drag is ignored until a shower or the
        // steam unlocks it.
        spa.trayMenus[row.tag]->setOpacity(150);
        spa.dropsWiped = 16;
    }

    const TowelRow& row;
};

} // namespace

// The scheduler needs member functions without arguments, so each of these fixes one row of the
// table.
void SpaView::checkShower() { washCheck(*this, kShowers[0]); }
void SpaView::checkShower2() { washCheck(*this, kShowers[1]); }
void SpaView::checkShower3() { washCheck(*this, kShowers[2]); }

void addWaterTools(SpaView& spa, SpaToolTable& tools) {
    // Taken by reference because the tools keep the row's address; a copy would be gone after each
    // pass.
    for (const ShowerRow& row : kShowers) tools[row.tag] = std::make_unique<MaskShower>(spa, row);
    tools[PadShower::kTag] = std::make_unique<PadShower>(spa);
    for (const TowelRow& row : kTowels) tools[row.tag] = std::make_unique<Towel>(spa, row);
}
