// The tools of pages 4 to 6: eyebrow plucker, pimple remover, cucumber eye pads and steamer.
#include "ButtonEffects.h"
#include "MenuTouchDown2.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "SpaTool.h"
#include "SpaView.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/services.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace engine;

namespace {

// Removed pimples and the idle pimple sensor are put this far out, where a later overlap test
// cannot hit them.
constexpr float kFar = 2000000;
constexpr int kPadShower = 15;
constexpr int kPadTowel = 14;
constexpr int kSteamTowel = 17;

// Hairs are tested against the small tip sensor, not the plucker's picture. The tip trails the
// finger by one movement, because it is taken from the plucker's position before that position is
// updated.
class Plucker : public SpaTool {
public:
    static constexpr int kTag = 7;
    using SpaTool::SpaTool;

    void moved(Point finger) override {
        spa.panel()->SettingHide();
        Sprite* plucker = spa.bigTools[kTag];
        if (spa.takeFromTray(kTag)) {
            // A new pick-up forgets the last drag. Otherwise the first path would run from where
            // that drag ended and pluck hairs the finger never crossed.
            m_fingerPlaced = false;
            m_lastTip.reset();
        }
        // Tested before the plucker moves, so this sees the position from the previous movement.
        if (spa.meets(plucker, spa.eyeMarkers[2]) || spa.meets(plucker, spa.eyeMarkers[3])) {
            spa.eyeClose();
            hideBrowHints();
        }
        if (finger.y < 50) {
            released(finger);
            return;
        }
        // The tips stand where the plucker was before this movement.
        const Point tip = plucker->getPosition() + Point(-100 * POSX, 10 * POSY);
        // The scale must be set before tipPath runs, because the stride there is the sensor's
        // scaled width.
        spa.tipSensor->setScale(meanScale(0.2f));
        plucker->setPosition(designPoint(finger.x - 90, finger.y + 20));
        // Set again on each movement, so the other picture that pluckUnderTip shows on a hit lasts
        // only until the next one.
        plucker->setTexture("Phase1_big_pluker.png");
        for (Point at : tipPath(tip)) {
            spa.tipSensor->setPosition(at);
            pluckUnderTip(plucker);
        }
        // On the first movement the tip still belongs to the tray position, so it is not kept. The
        // second movement records the first real tip, and from the third on there is a path to
        // walk.
        if (m_fingerPlaced) m_lastTip = tip;
        m_fingerPlaced = true;

        // The flag is cleared inside the block, so further movements with all hairs gone do not
        // finish the job again while it stays 0.
        if (allPlucked() && spa.eyebrowsVoiced) {
            spa.eyebrowsDone = 1;
            if (!spa.pimplesDone) spa.queueVoice(8, 0.01f);
            hideBrowHints();
            spa.putBack(kTag, kRest);
            spa.eyebrowsVoiced = 0;
        }
    }

    void released(Point) override {
        spa.eyeOpen();
        spa.putBack(kTag, kRest);
        hideBrowHints();
    }

private:
    static constexpr Point kRest{102, 310};

    // The tip is tiny: a quick stroke would jump over hairs between two movements, so the tip
    // visits the way from where it was to where it is.
    std::vector<Point> tipPath(Point tip) const {
        // Without a previous tip there is no way to walk, so just the current point is tested.
        if (!m_lastTip) return {tip};
        // One sensor width per step leaves no gap between neighbouring tests. The floor of 1 keeps
        // the division below from blowing up on a tiny or zero width.
        const float stride = std::max(spa.tipSensor->boundingBox().size.width, 1.0f);
        // With a width of 10, a move from x 100 to x 130 gives 3 steps, at 110, 120 and 130. A tip
        // that has not moved still gets one step.
        const int steps = std::max(1, static_cast<int>(std::ceil(m_lastTip->distance(tip) / stride)));
        std::vector<Point> path;
        // Starts at 1 because the old tip was already tested in the movement before.
        for (int i = 1; i <= steps; ++i)
            path.push_back(*m_lastTip + (tip - *m_lastTip) * (static_cast<float>(i) / steps));
        return path;
    }

    void pluckUnderTip(Sprite* plucker) {
        for (int side = 0; side < 2; ++side) {
            auto& hairs = side == 0 ? spa.browHairsLeft : spa.browHairsRight;
            for (int n = 0; n < 8; ++n) {
                // A plucked hair stays visible while it hops and falls, so the flag, not
                // visibility, keeps it from being plucked twice.
                if (spa.hairPlucked[side][n] || !spa.meets(hairs[n], spa.tipSensor)) continue;
                playEffect("eyebrow hair pick.mp3");
                plucker->setTexture("Phase1_big_pluker2.png");
                Sprite* hair = hairs[n];
                // The hair hops in place for 0.3 s, drops 500 design units in 0.5 s and is then
                // hidden.
                hair->runAction(Sequence::create({JumpTo::create(0.3, hair->getPosition(), 50 * POSY, 1),
                                                  MoveBy::create(0.5, designPoint(0, -500)), Hide::create()}));
                spa.hairPlucked[side][n] = 1;
                if (side == 1) log("RightEye %d", n);
                // Checked only after a new pluck, so the count reaches 8 with a side's last hair
                // and browDone does not repeat on later strokes.
                if (std::count(spa.hairPlucked[side].begin(), spa.hairPlucked[side].end(), 1) == 8) browDone(side);
            }
        }
    }

    void browDone(int side) {
        if (side == 1) {
            spa.panel()->SettingShow();
            spa.eyeOpen();
        }
        playEffect("particle 2.mp3");
        spa.burst(side == 0 ? Point(304, 633) : Point(500, 629), 400);
    }

    bool allPlucked() const {
        for (const auto& side : spa.hairPlucked)
            if (std::count(side.begin(), side.end(), 1) != 8) return false;
        return true;
    }

    void hideBrowHints() {
        spa.hintSprites[4]->setVisible(false);
        spa.hintSprites[5]->setVisible(false);
    }

    bool m_fingerPlaced = false;    // the plucker has followed the finger in this drag
    std::optional<Point> m_lastTip; // where the tip stood at the previous movement
};

// The remover's picture and its sensor are placed separately from the finger, and only the sensor
// decides what is hit. One movement can take several pimples.
class PimpleRemover : public SpaTool {
public:
    static constexpr int kTag = 8;
    using SpaTool::SpaTool;

    void moved(Point finger) override {
        spa.panel()->SettingHide();
        spa.takeFromTray(kTag);
        if (finger.y < 50) {
            released(finger);
            return;
        }
        spa.pimpleSensor->setScale(meanScale(0.5f));
        // The sensor ends up 90 right of and 55 above the remover's own position. Changing one
        // offset without the other shifts the working spot on the picture.
        spa.pimpleSensor->setPosition(designPoint(finger.x + 150, finger.y + 185));
        Sprite* remover = spa.bigTools[kTag];
        remover->setPosition(designPoint(finger.x + 60, finger.y + 130));

        bool removed = false;
        for (int k = 0; k < 7; ++k) {
            Sprite* pimple = spa.pimples[k];
            // A removed pimple is invisible, so it is neither hinted at nor counted again.
            if (!pimple->isVisible()) continue;
            spa.pimpleHints[k]->setVisible(true);
            if (!spa.meets(pimple, spa.pimpleSensor)) continue;
            ++spa.pimplesRemoved;
            playEffect("pimple remove.mp3");
            // The pimples' layer sits at this layer's origin, unscaled: the same coordinates.
            spa.pimpleParticle->setPosition(pimple->getPosition());
            // Stopped and then reset, so the burst starts over for each pimple even if the last
            // one is still playing.
            spa.pimpleParticle->stop();
            spa.pimpleParticle->reset();
            remover->runAction(
                Sequence::create({ScaleTo::create(0.1, 0.8f * POSX, 0.8f * POSY), ScaleTo::create(0.1, POSX, POSY)}));
            spa.pimpleHints[k]->setVisible(false);
            pimple->setPosition(designPoint(kFar, kFar));
            pimple->setVisible(false);
            removed = true;
        }
        // The count stays at 7 afterwards. Without the removed test, each later movement would
        // finish the tool and queue its voice again.
        if (removed && spa.pimplesRemoved == 7) complete();
    }

    void released(Point) override {
        hideHints();
        spa.putBack(kTag, kRest);
        spa.pimpleSensor->setPosition(designPoint(kFar, kFar));
    }

private:
    static constexpr Point kRest{105, 196};

    void complete() {
        spa.tool_finish_prtcl();
        spa.pimplesDone = 1;
        hideHints();
        log("pimple remover tool done");
        spa.putBack(kTag, kRest);
        spa.pimpleSensor->setPosition(designPoint(kFar, kFar));
        spa.queueVoice(9, 0.01f);
    }

    void hideHints() {
        for (Sprite* hint : spa.pimpleHints) hint->setVisible(false);
    }
};

// Two instances, tags 13 and 18, share one sprite in the hand, the two eye pads and the count of
// pads placed, so either slice can cover either eye.
class CucumberSlice : public SpaTool {
public:
    CucumberSlice(SpaView& view, int sliceTag) : SpaTool(view), tag(sliceTag) {}

    void moved(Point finger) override {
        if (spa.getNumberOfRunningActions() > 0) return; // the screen is being fitted to a banner
        spa.panel()->SettingHide();
        log("------------tool %d----------", tag);
        // True only while the slice still shows on the tray, so the pick-up steps are not repeated
        // through the drag.
        if (spa.trayItems[tag]->isVisible()) {
            spa.pickUp(tag);
            spa.reorderChild(spa.cucumberInHand, 4000);
            // An opacity of 155 locks this towel, since Towel::moved refuses anything up to 250.
            // The pad shower or showCucumberOnPannel sets it back to 255.
            spa.trayMenus[kPadTowel]->setOpacity(155);
            playEffect("Tap button.mp3");
        }
        if (finger.y < 50) {
            released(finger);
            return;
        }
        spa.cucumberInHand->setPosition(designPoint(finger.x, finger.y + 130));
        // One pad per movement, the left eye first.
        if (spa.meets(spa.cucumberInHand, spa.eyeMarkers[0]) && !spa.eyePadLeft->isVisible())
            layOnEye(true);
        else if (spa.meets(spa.cucumberInHand, spa.eyeMarkers[1]) && !spa.eyePadRight->isVisible())
            layOnEye(false);
    }

    void released(Point) override {
        spa.checkCucumber();
        spa.putBack(tag, kRest);
        hideEyeHints();
    }

private:
    static constexpr Point kRest{108, 327};

    void layOnEye(bool left) {
        spa.eyeClose();
        hideEyeHints();
        ++spa.padsPlaced;
        playEffect("Cucumber put.mp3");
        (left ? spa.eyePadLeft : spa.eyePadRight)->setVisible(true);
        spa.eyeMarkers[left ? 0 : 1]->setVisible(false);
        spa.cucumberInHand->setVisible(false);
        spa.cucumberInHand->setPosition(designPoint(kRest.x, kRest.y));
        // A reference, so setting it below marks the chosen eye in the view. The burst then plays
        // once for that eye while its flag stays set.
        std::uint8_t& bursted = left ? spa.leftPadBurst : spa.rightPadBurst;
        if (!bursted) {
            spa.toolCompleteParticle->setPosition(spa.eyeMarkers[left ? 2 : 3]->getPosition());
            spa.toolCompleteParticle->stop();
            spa.toolCompleteParticle->reset();
            playEffect("particle 2.mp3");
            bursted = 1;
        }
        // Cleared only if this slice is still the current tool, so another tool's tag is left
        // alone.
        if (spa.toolTag == tag) spa.toolTag = 0;

        if (!left && tag == 18 && spa.padsPlaced == 1) playEffect("AW EYE MASK .mp3");
        if (!left && tag == 13 && spa.padsPlaced == 2) playEffect("GOOD 1 .mp3");
        // The second pad finishes the step, whichever eye it covers. If slice 13 puts it on the
        // left eye, one of two voices is picked at random; on the right eye the direct effect
        // above plays instead.
        if (spa.padsPlaced == 2) {
            spa.eyePadsOnDone = 1;
            if (left && tag == 13) spa.queueVoice(Director::instance().getRandom().nextBelow(2) == 0 ? 14 : 13, 0.01f);
        }
    }

    void hideEyeHints() {
        spa.hintSprites[0]->setVisible(false);
        spa.hintSprites[1]->setVisible(false);
    }

    int tag;
};

class Steamer : public SpaTool {
public:
    static constexpr int kTag = 16;
    // Public, like the tag, because displaySteamDrops puts the steamer back from outside the
    // class.
    static constexpr Point kRest{249, 502};
    using SpaTool::SpaTool;

    void moved(Point finger) override {
        spa.panel()->SettingHide();
        // The steam is started only on pick-up. Restarting it on each movement would keep cutting
        // the cloud short.
        if (spa.takeFromTray(kTag)) spa.steamParticle->reset();
        // Locks the steam towel until displaySteamDrops raises it to 255 again.
        spa.trayMenus[kSteamTowel]->setOpacity(155);
        spa.hideDrops();
        if (finger.y < 50) {
            released(finger);
            return;
        }
        spa.bigTools[kTag]->setPosition(designPoint(finger.x, finger.y + 50));
        spa.steamParticle->setPosition(designPoint(finger.x, finger.y + 70));
        spa.eyeClose();
        spa.startWorkingSound("steam machine.mp3", spa.steamSoundEffect);
        // The first movement over the face starts the clock; later ones keep its due time.
        if (finger.y >= 300) spa.scheduleOnce([view = &spa] { view->displaySteamDrops(); }, 4.0f, "displaySteamDrops");
    }

    void released(Point) override {
        spa.eyeOpen();
        spa.soundBusy = 0;
        spa.StopSound();
        spa.putBack(kTag, kRest);
        spa.park(spa.steamParticle);
    }
};

} // namespace

// Runs 4 s after the steamer first works on the face. It takes the tool away even if the finger
// still holds it, shows the drops and unlocks the towel that wipes them.
void SpaView::displaySteamDrops() {
    // The voice and the finishing effect belong to the first steaming. Later ones skip them but
    // still do everything below.
    if (!steamDone) {
        StopSound();
        panel()->SettingShow();
        eyeOpen();
        tool_finish_prtcl();
        queueVoice(15, 0.01f);
        steamDone = 1;
    }
    trayMenus[kSteamTowel]->setOpacity(255);
    putBack(Steamer::kTag, Steamer::kRest);
    park(steamParticle);
    soundBusy = 0;
    audio().stopEffect(steamSoundEffect);
    showDrops(DropExit::Hide);
    checkPhaseComplete();
}

// The pad shower calls this on each movement high enough, so it must tolerate many calls while the
// pads are still sliding away.
void SpaView::washPadsOff() {
    struct Pad {
        Sprite* pad;
        std::uint8_t& washing;
        Point away; // design units
        float backOnTray;
    };
    // A pad waits 1 s and slides for 0.5 s, so the left one is gone at 1.5 s, just when its tray
    // delay ends.
    const Pad pads[] = {{eyePadLeft, leftPadWashing, {325, -20}, 1.5f},
                        {eyePadRight, rightPadWashing, {470, -20}, 1.7f}};
    for (const Pad& pad : pads) {
        if (!pad.pad->isVisible() || pad.washing) continue;
        trayMenus[13]->setTouchEnabled(false);
        trayMenus[kPadTowel]->setTouchEnabled(false);
        // Set before the slide starts. A second pass would otherwise read a position halfway
        // through the slide as the pad's home.
        pad.washing = 1;
        const Point home = pad.pad->getPosition(); // a pad at rest lies where it was built
        pad.pad->runAction(
            Sequence::create({DelayTime::create(1), MoveTo::create(0.5, designPoint(pad.away.x, pad.away.y)),
                              Hide::create(), CallFunc::create([home](Node* node) { node->setPosition(home); })}));
        scheduleOnce([this] { showCucumberOnPannel(); }, pad.backOnTray, "showCucumberOnPannel");
    }
}

// Ends the washing of the pads: both slices return to the tray, touches disabled by washPadsOff
// work again, and the shower is put back even if it is still held.
void SpaView::showCucumberOnPannel() {
    trayMenus[13]->setTouchEnabled(true);
    trayMenus[kPadTowel]->setTouchEnabled(true);
    soundBusy = 0;
    StopSound();
    eyeOpen();
    showerFiveTouched = 0;
    trayMenus[kPadTowel]->setOpacity(255);
    showDrops(DropExit::Fade);
    tool_finish_prtcl();
    scheduleOnce([this] { audioSound(); }, 0.01f, "audioSound");
    eyePadsOffDone = 1;
    park(showerParticle);
    putBack(kPadShower, kShowerRest);
    panel()->SettingShow();
    trayItems[13]->setVisible(true);
    trayItems[18]->setVisible(true);
    playEffect("Cucumber pick out.mp3");
    // Both flags are cleared together, so pads laid on again can be washed off again.
    leftPadWashing = 0;
    rightPadWashing = 0;
    checkPhaseComplete();
}

// Each tool is stored at the index equal to its tag; the two slices differ only in that number.
void addFaceTools(SpaView& spa, SpaToolTable& tools) {
    tools[Plucker::kTag] = std::make_unique<Plucker>(spa);
    tools[PimpleRemover::kTag] = std::make_unique<PimpleRemover>(spa);
    tools[13] = std::make_unique<CucumberSlice>(spa, 13);
    tools[18] = std::make_unique<CucumberSlice>(spa, 18);
    tools[Steamer::kTag] = std::make_unique<Steamer>(spa);
}
