/*
 * Builds the screen on which the dressed princess is photographed, and runs its camera and its
 * share button. init() assembles the sprites, then a tap on the camera goes from onTouchesBegan()
 * to capture(), which renders the layer off screen and passes one picture in turn to the saved
 * file, the print and the photo album. Named one-shot timers undo the locks that these steps set:
 * touches, the back key, the share flag and the menu. The camera's rotation doubles as its busy
 * mark.
 */
#include "photoShoot.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "LookValues.h"
#include "ParticleSetup.h"
#include "PhaseServices.h"
#include "PhotoAlbum.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "SharePicture.h"
#include "platform/demoClass.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/services.h>

using namespace engine;

namespace {

// Design x of each flower, all at y 92. addBackdrop() indexes this by flowers.size(), so both
// arrays must keep the same length.
constexpr float kFlowerX[8] = {717, 568, 424, 272, 128, 0, 568, 568};

// The print is this share of the window, whatever the capture's pixels per point.
constexpr float kPrintShare = 0.4f;

// A button pressed: a small squeeze.
RefPtr<Action> squeeze() {
    return Sequence::create(
        {DelayTime::create(0), ScaleTo::create(0.1, meanScale(0.9f)), ScaleTo::create(0.1, meanScale())});
}

} // namespace

RefPtr<Scene> photoShoot::scene() { return sceneWith<photoShoot>(); }

RefPtr<photoShoot> photoShoot::create() {
    auto layer = makeRef<photoShoot>();
    layer->init();
    return layer;
}

void photoShoot::init() {
    shareBusy = 0;
    setTouchEnabled(true);
    setKeypadEnabled(false);
    // The back key stays dead for the first 3 seconds, until this timer switches the keypad on.
    scheduleOnce([this] { EnableKeyBackButton(); }, 3.0f, "EnableKeyBackButton");

    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    sendScreenView(*this, "PhotoShoot");
    eyeFollowFactor = 0.009f;
    demoClass::VantorPromotion_HideMoreButton();
    Runnnig_View = 10;
    playEffect("TIME TO TAKE THE PICTURE .mp3");

    particles = addChild(ParticleSetup::create(), 1000);
    particles->ResetParticle(true, designPoint(384, 512), 3.0f);

    I5_Height = 44;
    addBackdrop();
    addCamera();
    addPrincess();
    startEyes();
    addButtons();

    // The pulse invites the first tap, which stops it for good.
    camera->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.5, 1.05f * POSX, 1.05f * POSY), ScaleTo::create(0.5, POSX, POSY)})));
    // Taps are tested against this hidden sprite and not the drawn camera, so the target keeps its
    // size while the camera pulses.
    cameraHotspot = addSprite(*this, "dress_btn.png", 156, 381, 0.8f * POSX, 0.8f * POSY, 10);
    cameraHotspot->setVisible(false);

    ScaleMyView_Init();
    scheduleViewFit();
}

void photoShoot::addBackdrop() {
    background = addSprite(*this, "photoShoot_BG_iphone5.png", 384, 512, 1, 1);
    for (std::size_t i = 0; i < flowers.size(); ++i)
        flowers[i] = addSprite(*this, "photoShoot_BG_flower.png", kFlowerX[i], 92, POSX, POSY, 1);
}

void photoShoot::addCamera() {
    camera = addSprite(*this, "camera.png", 152, 242, POSX, POSY, 10);
    // Scale 0 keeps the flash out of sight until a tap makes it grow.
    cameraFlash = addSprite(*this, "camera-flash.png", 114, 444, 0, 0, 10);
    photoFrame = addSprite(*this, "photoframe.png", 390, 512, 1.2f * POSX, 1.2f * POSY, 9);
    photoFrame->setVisible(false); // only ever seen in the pictures
}

void photoShoot::addPrincess() {
    addCharacterLayer();
    addEyeWhite();
    addEyes();
    addBody();
    addEyeLash();
    addBlink();
    addHands();
    addDress();
    addHair(3);
    // Accessories are built whether chosen or not, and hidden when not worn.
    earrings = addPiece("phase4_earings.png", 384.6914f, 664, 10);
    earrings->setVisible(worn(ear_ring));
    earrings->setScaleX(0.9f * POSX);
    addLips();
    addBlush(3);
    addEyeShadow();
    addShoes();
    addCrown(3)->setVisible(worn(crown));
    addHandBag()->setVisible(worn(handBag));
    addCream(4)->setVisible(worn(cream));
    addGlasses(3)->setVisible(worn(Glares));
    addNecklaces();
    // Necklace numbers start at 1 and the sprites at index 0: choice 2 shows necklaceSprites[1]. A
    // number outside 1 to kNecklaces shows none.
    const int necklace = chosen(nacklace, kNecklaces);
    for (int n = 1; n <= kNecklaces; ++n) necklaceSprites[n - 1]->setVisible(necklace == n);
}

void photoShoot::addButtons() {
    auto menu = MenuItemImage::create("menu.png", "menu.png", [this](MenuItem*) { moveToLevel(); });
    menu->setScale(meanScale());
    // A plain pointer: it relies on the Menu to hold the item once the local reference is gone.
    menuItem = menu.get();
    menuHolder = addChild(Menu::create({menu}));
    menuHolder->setPosition(designPoint(90, 950));

    auto share = MenuItemImage::create("share.png", "share.png", [this](MenuItem*) { Share(); });
    share->setScale(meanScale());
    shareItem = share.get();
    shareHolder = addChild(Menu::create({share}));
    shareHolder->setPosition(designPoint(240, 950));
}

void photoShoot::setButtonsVisible(bool visible) {
    shareItem->setVisible(visible);
    menuItem->setVisible(visible);
}

void photoShoot::EnableKeyBackButton() { setKeypadEnabled(true); }

void photoShoot::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!keepTouch(touches)) return;
    // A rotation other than 0 means the camera is still reacting to the last tap. It is set to 1
    // below and returns to exactly 0 at the end of the sequence, 0.2 + 0.2 + 0.1 = 0.5 s later.
    if (!hits(cameraHotspot, touchPoint) || camera->getRotation() != 0) return;

    // The endless pulse must go first, or it would fight the squeeze over the camera's scale.
    camera->stopAllActions();
    playEffect("camera click.mp3");
    camera->setRotation(1);
    camera->runAction(Sequence::create(
        {ScaleTo::create(0.2, meanScale(1.05f)), ScaleTo::create(0.2, meanScale()), RotateTo::create(0.1, 0)}));
    cameraFlash->stopAllActions();
    // Two bursts in about half a second: up to ten times the size, back, a short hold, up again,
    // then down to nothing in 0.01 s.
    cameraFlash->runAction(Sequence::create({ScaleTo::create(0.1, meanScale()), ScaleTo::create(0.1, meanScale(10)),
                                             ScaleTo::create(0.1, meanScale()), DelayTime::create(0.1),
                                             ScaleTo::create(0.1, meanScale(10)), ScaleTo::create(0.01, 0)}));
    capture();
}

void photoShoot::capture() {
    setTouchEnabled(false);
    // One print at a time: each holds a picture of the whole window.
    if (photo) {
        photo->removeFromParent();
        photo = nullptr;
    }

    // Drawing happens at once, between hiding and restoring, so the player does not see the frame
    // appear or the camera vanish. The restoring comes before the result is checked, so that a
    // failed drawing leaves the screen intact too.
    camera->setVisible(false);
    photoFrame->setVisible(true);
    setButtonsVisible(false);
    renderTexture = drawWindow(*this);
    camera->setVisible(true);
    photoFrame->setVisible(false);
    setButtonsVisible(true);

    if (renderTexture) {
        Image picture = renderTexture->newImage();
        if (saveCapture(picture, true)) log("%s", savedPicturePath().c_str());
        // The print comes from the picture in memory, so a failed save still shows this one.
        printPhoto(picture);
        // This must stay last, because the move gives the picture away after saving and printing
        // have read it.
        if (PhotoAlbum* album = photoAlbum()) album->keep(std::move(picture));
    }
    // Set outside the check above, so touches return even when no picture was made. The print's
    // animation lasts 6 s, so it is over by then.
    scheduleOnce([this] { setTouch(); }, 7.6f, "setTouch");
    scheduleOnce([this] { sound(); }, 2.0f, "sound");
}

void photoShoot::printPhoto(const Image& picture) {
    TextureLoader* loader = Director::instance().getTextureCache().getLoader();
    RefPtr<Texture> texture = loader ? loader->loadFromImage(picture, kSavedPicture) : nullptr;
    if (!texture) return;

    // The texture's pixel size is divided out: a capture twice as wide as the window gets 0.4 / 2
    // = 0.2. The two axes are scaled separately, as their ratios may differ.
    const float scaleX = kPrintShare * kWindowWidth / texture->getPixelWidth();
    const float scaleY = kPrintShare * kWindowHeight / texture->getPixelHeight();
    const Point centre = designPoint(384, 512);
    photo = addChild(Sprite::createWithTexture(texture), 100);
    photo->setPosition(centre);
    photo->setScaleX(scaleX);
    photo->setScaleY(scaleY);
    photo->setAnchorPoint({0.5f, 0.5f});
    photo->setVisible(false);
    // Timeline of the print: 1 s at its starting scale, 3 s of rest, 1.5 s of shrinking to
    // nothing, 0.5 s of fading. The sprite then stays as an unseen child until the next capture()
    // removes it.
    photo->runAction(Sequence::create({EaseOut::create(ScaleTo::create(1, scaleX, scaleY), 1), DelayTime::create(3),
                                       Spawn::create({MoveTo::create(1.5, centre), ScaleTo::create(1.5, 0)}),
                                       FadeOut::create(0.5)}));
    // Runs beside the first sequence: the print appears after 0.8 s and tilts by 20 degrees in 0.1
    // s.
    photo->runAction(Sequence::create({DelayTime::create(0.8), Show::create(), RotateBy::create(0.1, -20)}));
    log(" p= %3f,y=%3f", photo->getPositionX(), photo->getPositionY());
}

void photoShoot::setTouch() { setTouchEnabled(true); }

void photoShoot::sound() {
    // The remainder is 0, 1 or 2, so r is 1, 2 or 3; the choice below lets 1 fall through to the
    // last clip.
    const unsigned r = Director::instance().getRandom().next() % 3 + 1;
    log("random=%u", r);
    audio().stopAllEffects();
    playEffect(r == 2 ? "THAT'S BEAUTIFUL.mp3" : r == 3 ? "THAT'S MY FAVORITE PICTURE .mp3" : "GREAT CLICK.mp3");
}

void photoShoot::Share() {
    // Taps within 3 s of an accepted one are dropped, so that one press leads to one share. The
    // menu button is blocked for only 0.5 s.
    if (shareBusy != 0) return;
    shareBusy = 1;
    scheduleOnce([this] { changeShareButtonFlag(); }, 3.0f, "changeShareButtonFlag");
    menuHolder->setEnabled(false);
    scheduleOnce([this] { enableLevel(); }, 0.5f, "enableLevel");
    shareItem->runAction(squeeze());
    playEffect("other button.mp3");

    setButtonsVisible(false);
    // Draws the parent, and so everything on the scene, where capture() draws this layer alone.
    auto screen = drawWindow(*getParent());
    setButtonsVisible(true);
    // A failed drawing is passed on as an empty image.
    saveAndShare(screen ? screen->newImage() : Image{}, true, true);
}

void photoShoot::changeShareButtonFlag() { shareBusy = 0; }

void photoShoot::enableLevel() { menuHolder->setEnabled(true); }

void photoShoot::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (!keepTouch(touches)) return;
    eyesToRest();
    log("POSX*%0.0f,POSY*%0.0f", touchPoint.x, touchPoint.y);
}

void photoShoot::moveToLevel() { backToLevelScreen(); }

void photoShoot::keyBackClicked() {
    // Switched off first, so a second press does not start the change of screen again.
    setKeypadEnabled(false);
    log("Key Back of PhotoShoot zorbel");
    audio().stopAllEffects();
    backToLevelScreen();
}
