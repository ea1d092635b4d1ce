#pragma once

#include "ScreenLayer.h"

#include <engine/menu_item.h>
#include <engine/particle_system.h>
#include <engine/scene.h>
#include <engine/sprite.h>
#include <engine/weak_ref.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>

class MenuTouchDown2;
class SettingPanel;
class SpaTool;

/// The facial spa: a six-page tray of tools along the bottom, dragged onto the princess's face.
/// Three masks with their showers and towels, an eyebrow plucker, a pimple remover, cucumber eye
/// pads and a steamer; every finished job is praised, and when all are done the phase celebrates.
/// Members are public so that tests can inspect them; positions are in the layer's space.
class SpaView : public ScreenLayer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<SpaView> create();
    SpaView();
    ~SpaView() override;

    /// How water drops leave the face at the bottom of their run: fading (the showers) or hidden.
    enum class DropExit { Fade, Hide };

    // --- Tray and paging ---------------------------------------------------------------------

    /// A tray item touched down: its tag is the tool in the finger.
    void Button_Action(engine::MenuItem* item);
    void Next_Menu();
    void Prev_Menu();
    /// Puts the page being left (pageIndex before the change) back in order.
    void resetTools();

    // --- Eyes, voices, sounds ----------------------------------------------------------------

    void eyeOpen();
    void eyeClose();
    /// Closed eyes while an eye pad lies on them.
    void checkCucumber();
    /// Plays the voice of voiceCode (see voiceFile), stopping the one before.
    void audioSound();
    /// Two seconds in: the back key works and the princess asks for a treatment.
    void mainsound();
    void soundReset();
    /// Stops the tools' working sounds (never a voice or a chime).
    void StopSound();
    void layerTouchOn();
    void layerTouchOff();
    /// The reward of a finished job: a chime and a sparkle burst over the face.
    void tool_finish_prtcl();

    // --- Timers of the tools -----------------------------------------------------------------

    /// Every frame while the shower of page 1, 2 or 3 is held: the wash goes on without moving.
    void checkShower();
    void checkShower2();
    void checkShower3();
    void displayDrops();
    /// Four seconds of steam: the steam is done, drops run down for the page-6 towel.
    void displaySteamDrops();
    /// The eye pads have been washed off: back to the tray.
    void showCucumberOnPannel();

    // --- Touches and the back key ------------------------------------------------------------

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // --- What the tools share ----------------------------------------------------------------

    /// The voice file of a code; false for a code the queue does not know (file null: none).
    static bool voiceFile(int code, const char*& file);
    /// touchPoint in design units.
    engine::Point touchInDesign() const;
    /// A node's bounding box in this layer's space, wherever in the tree the node sits.
    engine::Rect boxInView(const engine::Node* node) const;
    /// True when the two nodes' boxes overlap.
    bool meets(const engine::Node* a, const engine::Node* b) const;
    /// True when a design point lies in the node's box.
    bool holds(const engine::Node* node, engine::Point design) const;
    /// The tool leaves the tray for the finger.
    void pickUp(int tag);
    /// The first movement of a drag: the tool leaves the tray with a tap. False when it is out already.
    bool takeFromTray(int tag);
    /// The tool goes back on the tray, its dragged picture hidden at `rest` (design units); the
    /// finger is emptied only if it still holds this tool.
    void putBack(int tag, engine::Point rest);
    /// Queues a voice: voiceCode, then audioSound after `delay` seconds.
    void queueVoice(int code, float delay);
    /// Starts a working sound unless one started less than 0.5 s ago.
    void startWorkingSound(const char* file, unsigned& effect);
    void scheduleStopSound(float delay);
    /// Drops run down the face; each starts its cycle only if it was not already running.
    void showDrops(DropExit exit);
    /// Every drop stopped and hidden.
    void hideDrops();
    /// The page-5 shower washes off the pads that lie on the eyes.
    void washPadsOff();
    /// Parks a looping emitter off screen, silent until it is used again.
    void park(engine::ParticleSystem* emitter);
    /// A sparkle burst at a design point, removed when it has played.
    void burst(engine::Point design, int zOrder);
    /// The celebration, once, on the first check after the last job.
    void checkPhaseComplete();
    /// The settings panel of this phase.
    SettingPanel* panel() const;

    // --- Members -----------------------------------------------------------------------------

    int toolTag = 0;
    int pageIndex = 0;
    int pageNumber = 1;
    std::array<engine::Layer*, 6> pageLayers{};
    /// By tool tag: the tray picture that leaves with the tool (a brush, a slice, the tool).
    std::array<engine::MenuItemImage*, 19> trayItems{};
    /// By tool tag: the menu holding it (both slices share the cucumber plate's).
    std::array<MenuTouchDown2*, 19> trayMenus{};
    engine::MenuItemImage* nextItem = nullptr;
    engine::MenuItemImage* prevItem = nullptr;
    MenuTouchDown2* nextMenu = nullptr;
    MenuTouchDown2* prevMenu = nullptr;

    engine::Layer* characterLayer = nullptr;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* dressSprite = nullptr;
    engine::Sprite* headTowel = nullptr;
    engine::Sprite* eyeWhite = nullptr;
    engine::Sprite* eyeLeft = nullptr;
    engine::Sprite* eyeRight = nullptr;
    engine::Sprite* eyeLash = nullptr;
    engine::Sprite* eyeClosed = nullptr;
    engine::Sprite* eyebrowLeft = nullptr;
    engine::Sprite* eyebrowRight = nullptr;
    /// Blue, pink and yellow.
    std::array<engine::Sprite*, 3> masks{};
    std::array<engine::Sprite*, 3> dirt{};
    engine::Sprite* faceArea = nullptr;
    engine::Sprite* tipSensor = nullptr;
    /// By tool tag: the picture in the finger (both slice tags: cucumberInHand).
    std::array<engine::Sprite*, 19> bigTools{};
    /// Left and right eye targets of the pads, then the left and right burst places (hidden).
    std::array<engine::Sprite*, 4> eyeMarkers{};
    /// Eye hints right and left, two face hints, eyebrow hints right and left.
    std::array<engine::Sprite*, 6> hintSprites{};
    engine::ParticleSystem* showerParticle = nullptr;
    engine::ParticleSystem* steamParticle = nullptr;
    engine::ParticleSystem* pimpleParticle = nullptr;
    engine::ParticleSystem* toolCompleteParticle = nullptr;
    /// The burst of the last job or of the phase; null once it has played and gone.
    engine::WeakRef<engine::ParticleSystem> lastBurst;
    int soundBusy = 0;
    int voiceCode = 0;
    unsigned voiceEffect = 0;
    int finishedTools = 0;

    // Completion flags: the phase is complete when every one is non-zero.
    std::uint8_t phaseOpen = 1;
    std::uint8_t blueMaskDone = 0, pinkMaskDone = 0, yellowMaskDone = 0;
    std::uint8_t blueWashDone = 0, pinkWashDone = 0, yellowWashDone = 0;
    std::uint8_t towel1Done = 0, towel2Done = 0, towel3Done = 0, towel5Done = 0, towel6Done = 0;
    std::uint8_t eyePadsOnDone = 0, eyePadsOffDone = 0;
    std::uint8_t pimplesDone = 0, steamDone = 0, eyebrowsDone = 0;

    // Masks and brush dots.
    std::array<engine::Sprite*, 96> brushDots{};
    static const std::array<engine::Point, 96> dotPoints;
    /// Dots and drops stand this far left of (x) and above (y) their points, in design units.
    engine::Point dotOffset;
    unsigned maskSoundEffect = 0;
    std::uint8_t blueMaskVoiced = 0, pinkMaskVoiced = 0, yellowMaskVoiced = 0;

    // Showers, towels and drops.
    std::array<engine::Sprite*, 17> drops{};
    static const std::array<engine::Point, 17> dropPoints;
    int dropsShown = 0;
    int dropsWiped = 0;
    engine::Sprite* towelDrip = nullptr;
    unsigned showerSoundEffect = 0;
    unsigned towelSoundEffect = 0;
    unsigned steamSoundEffect = 0;
    std::uint8_t dirtOneVoiced = 0;

    // Plucker, pimples, eye pads.
    std::array<engine::Sprite*, 8> browHairsLeft{};
    std::array<engine::Sprite*, 8> browHairsRight{};
    static const std::array<engine::Point, 8> leftHairPoints;
    static const std::array<engine::Point, 8> rightHairPoints;
    std::array<std::array<int, 8>, 2> hairPlucked{};
    std::uint8_t eyebrowsVoiced = 1;
    std::array<engine::Sprite*, 7> pimples{};
    std::array<engine::Sprite*, 7> pimpleHints{};
    static const std::array<engine::Point, 7> pimplePoints;
    int pimplesRemoved = 0;
    engine::Sprite* pimpleSensor = nullptr;
    engine::Sprite* eyePadLeft = nullptr;
    engine::Sprite* eyePadRight = nullptr;
    engine::Sprite* cucumberInHand = nullptr;
    int padsPlaced = 0;
    std::uint8_t leftPadBurst = 0, rightPadBurst = 0;
    std::uint8_t leftPadWashing = 0, rightPadWashing = 0;
    std::uint8_t showerFiveTouched = 0;

private:
    void init();
    void buildTray();
    void buildFace();
    void buildEyes();
    void buildFaceTargets();
    void buildTools();
    void buildParticles();
    void turnPage(int step);
    void unscheduleShowerChecks();
    void celebrateWithPanel();
    SpaTool* toolInFinger() const;

    std::map<int, std::unique_ptr<SpaTool>> m_tools;
};
