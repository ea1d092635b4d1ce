/*
 * Runs the hidden-object room. init builds the room, the princess, the tray and the clock; the end
 * of a touch is then matched against the objects still unfound, and a hit starts a flight whose
 * last step colours the thumbnail. An object's opacity doubles as its found mark, while
 * objectState guards the thumbnail change. The tenth find starts a timed chain: the shower after
 * 1.5 s, and the way out 2 s after that.
 */
#include "Phase4_HiddenObject.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "Level_Screen.h"
#include "ParticleSetup.h"
#include "PhaseServices.h"
#include "PictureNames.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "platform/demoClass.h"
#include "transitions/TransitionRoundFade.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/particle_system.h>
#include <engine/services.h>

using namespace engine;

namespace {

struct HiddenObject {
    Point place;     // in the room, design units
    Point thumbnail; // on the tray, in the tray picture's own space
    Point target;    // where the flight ends, design units
};

// By object number, 1 to 10.
constexpr HiddenObject kObjects[Phase4_HiddenObject::kObjects] = {
    {{142.8438f, 737.9531f}, {231.3242f, 91.03125f}, {219.7109f, 178.6094f}},
    {{562.6836f, 868.3203f}, {617.3125f, 37.625f}, {596.9961f, 121.4922f}},
    {{89.35938f, 595.918f}, {124.4414f, 43.05469f}, {128.2891f, 119.9766f}},
    {{727.3047f, 578.0547f}, {412.5781f, 97.70703f}, {400.6094f, 181.8203f}},
    {{665.0703f, 504.4727f}, {537.9141f, 84.94141f}, {496.1406f, 181.0273f}},
    {{91.32031f, 498.8281f}, {629.9062f, 106.125f}, {595.4453f, 188.1484f}},
    {{558.7773f, 564.3164f}, {114.5f, 106.3047f}, {116.7656f, 192.668f}},
    {{555.1289f, 951.3438f}, {333.6367f, 42.62109f}, {321.1406f, 129.3516f}},
    {{688.5508f, 367.418f}, {332.3438f, 111.2461f}, {323.8164f, 196.0039f}},
    {{678.4258f, 294.918f}, {461.668f, 41.58594f}, {447.2188f, 122.0f}},
};

// The tray's thumbnails go on in this order of objects.
constexpr int kThumbnailOrder[Phase4_HiddenObject::kObjects] = {7, 3, 1, 9, 8, 4, 10, 5, 2, 6};

// Object numbers start at 1 and table rows at 0, so the 0 that objectUnderTouch returns for a miss
// must not be passed in.
const HiddenObject& object(int n) { return kObjects[n - 1]; }

// Nearly the same to the eye, but objectUnderTouch accepts only a sprite at exactly 255. Fading an
// unfound object for effect would therefore make it impossible to tap.
constexpr std::uint8_t kUnfound = 255;
constexpr std::uint8_t kFound = 250;

} // namespace

RefPtr<Scene> Phase4_HiddenObject::scene() { return sceneWith<Phase4_HiddenObject>(); }

RefPtr<Phase4_HiddenObject> Phase4_HiddenObject::create() {
    auto layer = makeRef<Phase4_HiddenObject>();
    layer->init();
    return layer;
}

void Phase4_HiddenObject::init() {
    demoClass::VantorPromotion_HideMoreButton();
    scheduleOnce([this] { mainsound(); }, 2.0f, "mainsound");
    sendScreenView(*this, "Hidden object");
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    setTouchEnabled(true);

    foundCount = 0;
    // The share of the finger's distance that the eyes travel: a finger 300 units from an eye's
    // rest place moves that eye 2.7 units.
    eyeFollowFactor = 0.009f;
    Runnnig_View = 4;
    hiddenObj_setting = addSettingPanel(*this, 1000);
    I5_Height = 44;

    background = addSprite(*this, "phase4_iphone-5.png", 384, 512, 1, 1);
    tray = addSprite(*this, "phase4_pannel.png", 382, 168, POSX, POSY, 2);
    teddy = addSprite(*this, "phase4_teddy.png", 63.15234f, 519.707f, POSX, POSY);
    addObjects();
    addPrincess();
    // The thumbnails and the particles become children of the tray, so the tray must have been
    // added by now.
    addThumbnails();
    addClock();
    particles = tray->addChild(ParticleSetup::create(), 100);

    // Reads the eyes' present positions as their rest places, so it has to come after addPrincess.
    startEyes();
    ScaleMyView_Init();
    scheduleViewFit();
}

void Phase4_HiddenObject::addObjects() {
    // The reverse of the order objectUnderTouch searches in: object 1 is added last and tested
    // first.
    for (int n = kObjects; n >= 1; --n) {
        const Point at = object(n).place;
        objectSprites[n - 1] = addSprite(*this, numberedPicture("phase4_object_%d.png", n), at.x, at.y, POSX, POSY);
    }
}

void Phase4_HiddenObject::addPrincess() {
    addCharacterLayer();
    addEyeWhite();
    addBody();
    addBlink();
    addHands();
    // Has to follow addHands: a chosen dress moves the hands to another z-order and passes over
    // hands that are still null.
    addDress();
    addHair(4);
    addEarrings();
    necklace = addPiece("phase4_necklace.png", 388.1953f, 562.2773f, 2);
    addEyes();
    addEyeLash();
    addLips();
    addBlush(3);
    addEyeShadow();
}

void Phase4_HiddenObject::addThumbnails() {
    for (int n : kThumbnailOrder) {
        Sprite* thumbnail = tray->addChild(Sprite::create(numberedPicture("phase4_grey_thumb_%d.png", n)));
        // The place is in the tray picture's own space, so no POSX or POSY is applied here.
        thumbnail->setPosition(object(n).thumbnail);
        // Filed by object number rather than by drawing order: the first thumbnail added is object
        // 7 and goes to index 6, where changeTexture(7) looks for it.
        thumbnails[n - 1] = thumbnail;
    }
}

void Phase4_HiddenObject::addClock() {
    // One scale for both axes keeps the clock in proportion when POSX and POSY differ.
    const float m = meanScale();
    clockFace = addSprite(*this, "phase4_clock.png", 317, 918, m, m, 1);
    hourHand = addSprite(*this, "phase4_hour.png", 311, 921, m, m, 2);
    minuteHand = addSprite(*this, "phase4_minute.png", 315, 918, m, m, 2);
    secondHand = addSprite(*this, "phase4_second.png", 311, 921, m, m, 1);
    // A full turn in 150 s is 2.4 degrees a second; the hour and minute hands get no action here.
    secondHand->runAction(RepeatForever::create(RotateBy::create(150, 360)));
}

void Phase4_HiddenObject::mainsound() {
    setKeypadEnabled(true);
    playEffect("LET'S FIND OUT THE HIDDEN OBJECTS.mp3");
}

void Phase4_HiddenObject::onTouchesBegan(const std::vector<Touch*>& touches) { keepTouch(touches); }

void Phase4_HiddenObject::onTouchesEnded(const std::vector<Touch*>& touches) {
    // touchPoint is read further down, so nothing happens unless keepTouch accepts the touches.
    if (!keepTouch(touches)) return;
    logTouchEnded();
    eyesToRest();
    const int n = objectUnderTouch();
    if (n) find(n);
    log("counter==%d", foundCount);
    // Only the find that completes the set celebrates; later taps must not start it again.
    if (n && foundCount == kObjects) scheduleOnce([this] { fullScreenParticle(); }, 1.5f, "fullScreenParticle");
}

// Where boxes overlap, the lowest number wins. An object in flight already has opacity 250 and is
// passed over, so a second tap cannot count it again.
int Phase4_HiddenObject::objectUnderTouch() const {
    for (int n = 1; n <= kObjects; ++n) {
        const Sprite* candidate = objectSprites[n - 1];
        if (candidate->getOpacity() == kUnfound && hits(candidate, touchPoint)) return n;
    }
    return 0;
}

void Phase4_HiddenObject::find(int n) {
    Sprite* found = objectSprites[n - 1];
    playEffect("Tap button.mp3");
    found->setZOrder(3); // over the other objects and the tray
    // Must be set before the flight ends, because changeTexture ignores an object in any other
    // state and its thumbnail would stay grey.
    objectState[n - 1] = kFlying;
    found->setOpacity(kFound);
    const Point target = object(n).target;
    // The flight carries its own object, so two flights at once colour their own thumbnails.
    found->runAction(Sequence::create({ScaleTo::create(0.2, meanScale(1.1f)), ScaleTo::create(0.2, meanScale()),
                                       MoveTo::create(0.5, designPoint(target.x, target.y)), Hide::create(),
                                       ScaleTo::create(0, 0), CallFunc::create([this, n] { changeTexture(n); })}));
    // Counted at the tap, not on landing. The flight takes 0.2 + 0.2 + 0.5 = 0.9 s, so the shower
    // set for 1.5 s after the tenth tap starts once that object has landed.
    ++foundCount;
}

void Phase4_HiddenObject::changeTexture(int n) {
    // The range is tested before the arrays are read. The state test lets each flight through
    // once, so a repeated call brings no second chime or sparkle.
    if (n < 1 || n > kObjects || objectState[n - 1] != kFlying) return;
    objectState[n - 1] = kArrived;
    Sprite* thumbnail = thumbnails[n - 1];
    thumbnail->setTexture(numberedPicture("phase4_thumb_%d.png", n));
    playEffect("match sparkle.mp3");
    // The particles and the thumbnails are both children of the tray, so the position needs no
    // conversion.
    particles->ResetParticle(false, thumbnail->getPosition(), 0.001f);
}

void Phase4_HiddenObject::fullScreenParticle() {
    playEffect("particle 2.mp3");
    auto shower = ParticleSystem::create("PhaseCompleteParticle.plist");
    shower->setScaleX(POSX);
    shower->setScaleY(POSY);
    shower->setPosition(designPoint(384, 512));
    addChild(shower, 9990);
    scheduleOnce([this] { viewComplete(); }, 2.0f, "viewComplete");
}

void Phase4_HiddenObject::viewComplete() {
    // Touches have stayed on through the celebration; they go off here, before the transition
    // starts.
    setTouchEnabled(false);
    Director::instance().replaceScene(TransitionRoundFade::create(1.0, Level_Screen::scene()));
}

void Phase4_HiddenObject::keyBackClicked() {
    log("Key Back of HiddenObject zorbel");
    // Comes before the button sound, which it would otherwise cut off.
    audio().stopAllEffects();
    stopAllActions();
    // Drops a waiting fullScreenParticle or viewComplete, which could otherwise bring its own
    // scene change after this one.
    unscheduleAll();
    playEffect("Other button.mp3");
    backToLevelScreen();
}
