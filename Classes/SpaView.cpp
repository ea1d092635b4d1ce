/*
 * Runs a spa screen of six tray pages. A tap on a tray item stores its tag in toolTag; later moves
 * and the release go to the SpaTool registered under that tag, and helpers here lift tools, show
 * drops, queue voices and put tools back. Turning a page first undoes what the old page left
 * behind. Each move also checks the done flags, and when none is 0 the phase closes with a voice,
 * particles and a pulsing menu button. Timers are addressed by string keys, so a key must match
 * wherever it is scheduled or cancelled.
 */
#include "SpaView.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "MenuTouchDown2.h"
#include "PhaseServices.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "SpaTool.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/services.h>

#include <cmath>

using namespace engine;

namespace {

// unscheduleShowerChecks can cancel a check only if it was scheduled under the same string as
// here.
constexpr const char* kShowerChecks[] = {"checkShower", "checkShower2", "checkShower3"};

// Where parked emitters and sensors wait, in design units.
constexpr float kParked = 2000000;

// What leaving a page undoes besides the drops, the shower checks and the pads on the eyes.
struct PageReset {
    const char* log;
    int mask;            // cleared, or -1
    int towelsDimmed[2]; // 0: none
    bool slicesBack;     // the slices return to the tray and their menu listens again
};

// Row n belongs to pageIndex n, the page being left. Leaving index 2 clears masks[2] and dims
// towels 11 and 5 to opacity 155; leaving index 3 clears no mask, dims towel 14 and gives the
// slices back.
constexpr PageReset kPageResets[] = {
    {"--------Page 1-------", 0, {5, 0}, false},   {"--------Page 2-------", 1, {2, 0}, false},
    {"--------Page 3-------", 2, {11, 5}, false},  {"--------Page 4-------", -1, {14, 0}, true},
    {"--------Page 5-------", 2, {11, 17}, false}, {"--------Page 6-------", -1, {14, 0}, true},
};

struct Voice {
    int code;
    const char* file; // null: the code only clears the queue
};

// Codes may share a file, as 2 and 17 or 5 and 16 do. Code 1 is listed so that audioSound accepts
// it and resets voiceCode without a sound.
constexpr Voice kVoices[] = {
    {1, nullptr},
    {2, "AW EYE MASK .mp3"},
    {17, "AW EYE MASK .mp3"},
    {3, "NICE FRAGRENECE OF THE MASK.mp3"},
    {4, "AWW FEELING GOOD AFTER THE SHOWER .mp3"},
    {5, "MY FACE LOOKS MUCH BETTER .mp3"},
    {16, "MY FACE LOOKS MUCH BETTER .mp3"},
    {6, "AW THAT'S A GREAT MASK .mp3"},
    {7, "VERY GOOD .mp3"},
    {8, "WOW MY EYE BROWS ARE IN SHAPE NOW.mp3"},
    {9, "AW ALL THE PIMPLES ARE GONE .mp3"},
    {10, "SHOWER AGAIN .mp3"},
    {11, "AWW SEEMS GOOD NOW .mp3"},
    {12, "WONDERFUL.mp3"},
    {13, "IT MAKES ME LOOK SO BEAUTIFUL.mp3"},
    {14, "GREAT CHOICE .mp3"},
    {15, "AHA I LOVE THE STEAM .mp3"},
    {18, "MY FACE IS SO CLEAN NOW.mp3"},
    {19, "AW I AM SURE THIS MASK WILL HELP ME .mp3"},
};

// One drop's cycle: down 30, gone, back to its place, shown again; the pauses differ by index
// so the drops do not run in step.
RefPtr<Action> dropCycle(std::size_t k, Point place, SpaView::DropExit exit) {
    // Even drops wait 0.1 * k s and glide back for as long; odd ones wait 0.15 * k s and jump
    // back. Drop 2 takes about 1 + 0.2 + 0.2 = 1.4 s, drop 3 about 1 + 0.45 = 1.45 s. The return
    // goes to a fixed place, so repeats do not drift.
    const double wait = k % 2 == 0 ? 0.1 * k : 0.15 * k;
    const double back = k % 2 == 0 ? 0.1 * k : 0.00001;
    const bool fade = exit == SpaView::DropExit::Fade;
    return RepeatForever::create(Sequence::create({
        MoveBy::create(1.0, designPoint(0, -30)),
        fade ? RefPtr<Action>(FadeOut::create(0.001)) : RefPtr<Action>(Hide::create()),
        DelayTime::create(wait),
        MoveTo::create(back, place),
        fade ? RefPtr<Action>(FadeIn::create(0.001)) : RefPtr<Action>(Show::create()),
    }));
}

} // namespace

RefPtr<Scene> SpaView::scene() { return sceneWith<SpaView>(); }

SpaView::SpaView() = default;
SpaView::~SpaView() = default;

SettingPanel* SpaView::panel() const { return spaSetting.get(); }

// --- Tray and paging -------------------------------------------------------------------------

void SpaView::Button_Action(MenuItem* item) {
    // Before the layer takes touches it would never see this tool's release.
    if (!isTouchEnabled()) return;
    toolTag = item->getTag();
    log("--------Tool Tag: %d", toolTag);
}

void SpaView::Next_Menu() { turnPage(+1); }

void SpaView::Prev_Menu() { turnPage(-1); }

void SpaView::turnPage(int step) {
    if (!pressPageArrow(step > 0 ? *nextItem : *prevItem, step > 0 ? *prevItem : *nextItem)) return;
    // Has to run before pageIndex changes, because it looks up the undo row of the page being
    // left.
    resetTools();

    playEffect("other button.mp3");
    pageIndex += step;
    log("%d :: which_page", pageIndex);
    // A slide still running from a quick turn before would bring a second page in.
    for (Layer* page : pageLayers) {
        page->stopAllActions();
        page->setPosition(designPoint(10000, 0));
    }
    Layer* arriving = pageLayers[pageIndex];
    // A next page enters from x 2000, about 833 points and so right of the 320-point window; a
    // previous one from -1000, about 417 points to its left.
    arriving->setPosition(designPoint(step > 0 ? 2000 : -1000, 0));
    arriving->runAction(MoveTo::create(0.3, {0, 0}));
    pageNumber = pageIndex + 1;
    if (pageIndex == 5) nextItem->setOpacity(100);
    if (pageIndex == 0) prevItem->setOpacity(100);
}

void SpaView::resetTools() {
    const PageReset& page = kPageResets[pageIndex];
    eyePadLeft->setVisible(false);
    eyePadRight->setVisible(false);
    toolTag = 0;
    eyeOpen();
    log("%s", page.log);
    if (page.mask >= 0) masks[page.mask]->setOpacity(0);
    for (int towel : page.towelsDimmed)
        if (towel != 0) trayMenus[towel]->setOpacity(155);
    hideDrops();
    unscheduleShowerChecks();
    if (page.slicesBack) {
        trayMenus[13]->setTouchEnabled(true);
        trayMenus[14]->setTouchEnabled(true);
        trayItems[13]->setVisible(true);
        trayItems[18]->setVisible(true);
    }
    // The steam would otherwise finish on another page and take whatever tool is held there.
    if (pageIndex == 5) unschedule("displaySteamDrops");
}

void SpaView::unscheduleShowerChecks() {
    for (const char* check : kShowerChecks) unschedule(check);
}

// --- Picking up and putting back -------------------------------------------------------------

void SpaView::pickUp(int tag) {
    trayItems[tag]->setVisible(false);
    bigTools[tag]->setVisible(true);
}

bool SpaView::takeFromTray(int tag) {
    // A visible large sprite means the tool is already up, so repeated calls during one drag lift
    // it and sound the tap once.
    if (bigTools[tag]->isVisible()) return false;
    pickUp(tag);
    playEffect("Tap button.mp3");
    return true;
}

void SpaView::putBack(int tag, Point rest) {
    trayItems[tag]->setVisible(true);
    bigTools[tag]->setVisible(false);
    bigTools[tag]->setPosition(designPoint(rest.x, rest.y));
    // A tool can go back on its own after another was picked; clearing the tag unconditionally
    // would drop that other tool.
    if (toolTag == tag) toolTag = 0;
}

SpaTool* SpaView::toolInFinger() const {
    const auto found = m_tools.find(toolTag);
    // A tag with no entry gives null, which the touch handlers take as no tool held.
    return found == m_tools.end() ? nullptr : found->second.get();
}

// --- Eyes ------------------------------------------------------------------------------------

void SpaView::eyeOpen() {
    eyeClosed->setVisible(false);
    eyeLash->setVisible(true);
    eyeClosed->resumeSchedulerAndActions();
    eyeLash->resumeSchedulerAndActions();
}

void SpaView::eyeClose() {
    // Pausing comes first so that actions running on either sprite cannot change the eyes while
    // they are held shut; eyeOpen resumes them.
    eyeClosed->pauseSchedulerAndActions();
    eyeLash->pauseSchedulerAndActions();
    eyeClosed->setVisible(true);
    eyeLash->setVisible(false);
}

void SpaView::checkCucumber() {
    if (eyePadLeft->isVisible() || eyePadRight->isVisible())
        eyeClose();
    else
        eyeOpen();
}

// --- Voices and sounds -----------------------------------------------------------------------

bool SpaView::voiceFile(int code, const char*& file) {
    for (const Voice& voice : kVoices) {
        if (voice.code != code) continue;
        file = voice.file;
        return true;
    }
    return false;
}

void SpaView::audioSound() {
    const char* file = nullptr;
    // An unknown code, 0 included, returns with voiceCode unchanged. A code with a file cuts off
    // the voice before it, so two lines do not overlap.
    if (!voiceFile(voiceCode, file)) return;
    if (file) {
        audio().stopEffect(voiceEffect);
        voiceEffect = audio().playEffect(file);
    }
    voiceCode = 0;
}

void SpaView::queueVoice(int code, float delay) {
    // There is one slot: the timer reads voiceCode when it fires, so queueing 4 and then 6 before
    // that plays 6.
    voiceCode = code;
    scheduleOnce([this] { audioSound(); }, delay, "audioSound");
}

void SpaView::mainsound() {
    setKeypadEnabled(true);
    playEffect("AW I NEED SOME TREATMENT FOR THE FACE.mp3");
}

void SpaView::soundReset() { soundBusy = 0; }

void SpaView::startWorkingSound(const char* file, unsigned& effect) {
    // Limits working sounds to one start per 0.5 s however often they are asked for; all callers
    // share soundBusy. A refused call leaves effect at the earlier id, which StopSound still
    // needs.
    if (soundBusy != 0) return;
    soundBusy = 1;
    effect = audio().playEffect(file);
    scheduleOnce([this] { soundReset(); }, 0.5f, "soundReset");
}

void SpaView::StopSound() {
    for (unsigned effect : {maskSoundEffect, showerSoundEffect, towelSoundEffect, steamSoundEffect})
        if (effect != 0) audio().stopEffect(effect);
}

void SpaView::scheduleStopSound(float delay) {
    scheduleOnce([this] { StopSound(); }, delay, "StopSound");
}

void SpaView::layerTouchOn() { setTouchEnabled(true); }

void SpaView::layerTouchOff() { setTouchEnabled(false); }

// --- Drops and emitters ----------------------------------------------------------------------

void SpaView::showDrops(DropExit exit) {
    dropsWiped = 0;
    for (std::size_t k = 0; k < drops.size(); ++k) {
        Sprite* drop = drops[k];
        // With DropExit::Hide a drop in its pause is invisible and so restarts here; with Fade it
        // stays visible and is skipped.
        if (drop->isVisible()) continue; // already on its way down
        // Subtracting (x, -y) moves the point left by dotOffset.x but up by dotOffset.y: (300,
        // 400) with offset (10, 20) gives (290, 420). Half of I5_Height is then taken off in
        // points, after the conversion.
        const Point place = dropPoints[k] - Point(dotOffset.x, -dotOffset.y);
        const Point at = designPoint(place.x, place.y) - Point(0, static_cast<float>(I5_Height / 2));
        drop->setVisible(true);
        drop->stopAllActions();
        drop->setOpacity(255); // it may have been wiped while faded out
        drop->setPosition(at);
        drop->runAction(dropCycle(k, at, exit));
    }
    dropsShown = 1;
}

void SpaView::displayDrops() { showDrops(DropExit::Hide); }

void SpaView::hideDrops() {
    for (Sprite* drop : drops) {
        drop->stopAllActions();
        drop->setVisible(false);
    }
    dropsShown = 0;
}

void SpaView::park(ParticleSystem* emitter) {
    emitter->stop();
    emitter->setPosition(designPoint(kParked, kParked));
}

void SpaView::burst(Point design, int zOrder) {
    auto* sparkle = addChild(ParticleSystem::create("ToolCompleteParticle.plist"), zOrder);
    sparkle->setScale(meanScale());
    sparkle->setPosition(designPoint(design.x, design.y));
    sparkle->setAutoRemoveOnFinish(true);
    lastBurst = sparkle;
}

// --- Completion ------------------------------------------------------------------------------

void SpaView::tool_finish_prtcl() {
    eyeOpen();
    unscheduleShowerChecks();
    ++finishedTools;
    playEffect("particle 2.mp3");
    burst({384, 400}, 1000);
}

void SpaView::checkPhaseComplete() {
    const std::uint8_t flags[] = {phaseOpen,    blueMaskDone,   pinkMaskDone,  yellowMaskDone, blueWashDone,
                                  pinkWashDone, yellowWashDone, towel1Done,    towel2Done,     towel3Done,
                                  towel5Done,   towel6Done,     eyePadsOnDone, eyePadsOffDone, pimplesDone,
                                  steamDone,    eyebrowsDone};
    for (std::uint8_t flag : flags)
        if (flag == 0) return;

    // Clearing this flag and, at the end, phaseOpen makes the next move fail the test above, so
    // the celebration starts once.
    blueMaskDone = 0;
    celebrateWithPanel();
    eyeOpen();
    audio().stopAllEffects();
    audio().stopEffect(voiceEffect);
    queueVoice(16, 0.01f);
    playEffect("particle 2.mp3");
    auto* shower = addChild(ParticleSystem::create("PhaseCompleteParticle.plist"), 100);
    shower->setScale(meanScale());
    shower->setPosition(designPoint(384, 512));
    shower->setAutoRemoveOnFinish(true);
    lastBurst = shower;
    phaseOpen = 0;
}

// The menu button pulses to lead the child back to the phases, but only on an open panel: while
// the settings button is still folding or unfolding the panel ignores Setting, so try again.
void SpaView::celebrateWithPanel() {
    SettingPanel* settings = panel();
    // Setting changes Menu_Open_Close at once when it accepts the call, so the test below passes
    // in the same run; a refused call leaves it at 1 and leads to a retry after 0.1 s.
    if (Menu_Open_Close == 1) settings->Setting();
    if (Menu_Open_Close != 2) {
        scheduleOnce([this] { celebrateWithPanel(); }, 0.1f, "celebrateWithPanel");
        return;
    }
    settings->menuItem->runAction(menuInviteAction());
}

// --- Touches ---------------------------------------------------------------------------------

Point SpaView::touchInDesign() const { return {touchPoint.x / POSX, touchPoint.y / POSY}; }

Rect SpaView::boxInView(const Node* node) const {
    const Node* parent = node->getParent();
    // A bounding box is given in its parent's space. For deeper nodes it is carried through world
    // space into this layer, so that boxes of nodes with different parents can be compared.
    if (parent == this || !parent) return node->boundingBox();
    return (worldToNodeTransform() * parent->nodeToWorldTransform()).apply(node->boundingBox());
}

bool SpaView::meets(const Node* a, const Node* b) const { return boxInView(a).intersectsRect(boxInView(b)); }

bool SpaView::holds(const Node* node, Point design) const {
    return boxInView(node).containsPoint(designPoint(design.x, design.y));
}

void SpaView::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!keepTouch(touches)) return;
    log("location x , location y %f %f", touchPoint.x, touchPoint.y);
    if (boxInView(trayItems[15]).containsPoint(touchPoint)) showerFiveTouched = 1;
}

void SpaView::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!keepTouch(touches)) return;
    // The tool works before the check, so a step it completes on this move counts at once.
    if (SpaTool* tool = toolInFinger()) tool->moved(touchInDesign());
    checkPhaseComplete();
}

void SpaView::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (!keepTouch(touches)) return;
    logTouchEnded();
    checkCucumber();
    panel()->SettingShow();
    if (SpaTool* tool = toolInFinger()) tool->released(touchInDesign());
}

// A cancelled touch must release the tool too, or it would stay in the finger with no touch behind
// it.
void SpaView::onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }

void SpaView::keyBackClicked() {
    log("Key Back of SpaView zorbel");
    audio().stopAllEffects();
    backToLevelScreen();
}
