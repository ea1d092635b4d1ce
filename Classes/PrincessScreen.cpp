/*
 * Builds the princess from layered pictures on one characterLayer and makes her blink and look.
 * The add methods place pieces in design units; those for hair, make-up and dress pass the stored
 * look value through chosen, where 0 leads to her plain picture or to no picture at all.
 * addCharacterLayer must come before any piece, and startEyes after the eyes, the blink picture
 * and the lashes.
 */
#include "PrincessScreen.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "LookValues.h"
#include "PictureNames.h"
#include "ScreenMetrics.h"

#include <engine/actions.h>
#include <engine/layer.h>

#include <array>

using namespace engine;

namespace {

struct DressPlace {
    float x, y, scaleX; // scaleX in units of POSX
};

// By dress number; 0 is the plain dress, and dress 7 keeps the plain dress's place.
constexpr std::array<DressPlace, kDresses + 1> kDressPlaces{{
    {380, 406, 1},
    {380, 407, 1},
    {377, 410, 1},
    {380, 408, 1.06f},
    {378, 410, 1},
    {379, 407, 1},
    {377, 406, 1},
    {380, 406, 1},
    {378, 406, 1},
}};

} // namespace

void PrincessScreen::addCharacterLayer() {
    characterLayer = addChild(Layer::create());
    // Sets both axes, and the next line then replaces the horizontal one; swapped round, the 3 *
    // POSX would be lost.
    characterLayer->setScale(meanScale(2));
    characterLayer->setScaleX(3 * POSX);
}

Sprite* PrincessScreen::addPiece(const std::string& file, float x, float y, int zOrder) {
    // The piece carries POSX and POSY itself, and the layer's own scale multiplies on top of them.
    return addSprite(*characterLayer, file, x, y, POSX, POSY, zOrder);
}

// At z-order -1 the white lies under the eye balls at 0, which in turn lie under the body at 1.
void PrincessScreen::addEyeWhite() { eyeWhiteSprite = addPiece("phase4_eye-white-part.png", 384.3008f, 701.3047f, -1); }

void PrincessScreen::addEyes() {
    const int colour = chosen(eye_ball, kEyeColours);
    const std::string file = colour ? numberedPicture("phase3_eyeBall_%d.png", colour) : "phase4_eye ball.png";
    leftEye = addPiece(file, 347, 704, 0);
    rightEye = addPiece(file, 423, 704, 0);
}

void PrincessScreen::addBody() { bodySprite = addPiece("phase4_body.png", 382.1797f, 512, 1); }

void PrincessScreen::addEyeLash() {
    const int lashes = chosen(eye_lash, kEyeLashes);
    // There is a lash picture in either case, which eyeBlink relies on when it fades
    // eyeLashSprite.
    eyeLashSprite = lashes ? addPiece(numberedPicture("phase4_eyeLash_%d.png", lashes), 384, 705.375f, 3)
                           : addPiece("phase4_eye-lash.png", 384, 705, 3);
}

void PrincessScreen::addBlink() {
    blinkSprite = addPiece("phase4_eye_blink.png", 385.1289f, 702, 1);
    // Present but invisible until eyeBlink fades it in.
    blinkSprite->setOpacity(0);
}

void PrincessScreen::addHands() {
    handRight = addPiece("phase4_hand-right.png", 384.168f, 495.3633f, 6);
    handLeft = addPiece("phase4_hand-left.png", 383, 495, 6);
}

void PrincessScreen::addDress() {
    dressSprite = addPiece("phase4_dress.png", 380, 406, 5);
    const int chosenDress = chosen(dress, kDresses);
    // With the plain dress the hands stay at z-order 6, above the dress at 5.
    if (!chosenDress) return;
    wearDress(chosenDress);
    // The sleeves go over the hands.
    for (Sprite* hand : {handLeft, handRight})
        if (hand) characterLayer->reorderChild(hand, 3);
}

// The dress pictures share the plain dress's size.
void PrincessScreen::wearDress(int number) {
    // The number also picks the row in kDressPlaces, so it must lie between 0 and kDresses; 0
    // brings back the plain dress.
    dressSprite->setTexture(number ? numberedPicture("Dress_%d.png", number) : "phase4_dress.png");
    const DressPlace& place = kDressPlaces[static_cast<std::size_t>(number)];
    dressSprite->setPosition(designPoint(place.x, place.y));
    // Set on every change, because dress 3 is widened to 1.06 * POSX and the next dress would
    // otherwise keep that width.
    dressSprite->setScaleX(place.scaleX * POSX);
}

void PrincessScreen::addHair(int zOrder) {
    // A call sets either hairSprite or hairDefault and leaves the other pointer as it was.
    if (const int style = chosen(hair, kHairStyles))
        hairSprite = addPiece(numberedPicture("hair_%d.png", style), 388, 703, zOrder);
    else
        hairDefault = addPiece("hair_0.png", 380, 701, zOrder);
}

void PrincessScreen::addLips() {
    // Without a lip colour no sprite is made and lipsSprite is left alone; blush and eye shadow
    // work the same way, while eyes, lashes and hair fall back to a plain picture.
    if (const int colour = chosen(lips, kLipColours))
        lipsSprite = addPiece(numberedPicture("phase4_lips_%d.png", colour), 386.4961f, 651.0977f, 3);
}

void PrincessScreen::addBlush(int zOrder) {
    if (const int colour = chosen(blush, kBlushes))
        blushSprite = addPiece(numberedPicture("phase4_glow_%d.png", colour), 384.9453f, 663.2891f, zOrder);
}

void PrincessScreen::addEyeShadow() {
    if (const int colour = chosen(eye_shadow, kEyeShadows))
        eyeShadowSprite = addPiece(numberedPicture("phase4_eyeShadow_%d.png", colour), 387, 716, 2);
}

void PrincessScreen::addShoes() { shoesSprite = addPiece(shoesFile(shoesNo), 382.9688f, 270.8867f, 1); }

// The stored number goes through shoesPicture before it becomes the number in the file name.
std::string PrincessScreen::shoesFile(int stored) { return numberedPicture("Shoes_%d.png", shoesPicture(stored)); }

Sprite* PrincessScreen::addEarrings() {
    earrings = addPiece("phase4_earings.png", 384.6914f, 654.5117f, 10);
    // Narrows the earrings to nine tenths of the width addPiece gave them.
    earrings->setScaleX(0.9f * POSX);
    return earrings;
}

Sprite* PrincessScreen::addCrown(int zOrder) {
    return crownSprite = addPiece("Accessories__2.png", 390.582f, 781.0391f, zOrder);
}

Sprite* PrincessScreen::addHandBag() {
    return handBagSprite = addPiece("Accessories__8.png", 261.3438f, 436.0547f, 10);
}

Sprite* PrincessScreen::addCream(int zOrder) {
    return creamSprite = addPiece("Accessories__4.png", 501.9961f, 492.9688f, zOrder);
}

Sprite* PrincessScreen::addGlasses(int zOrder) {
    return glaresSprite = addPiece("Accessories__3.png", 384.7188f, 705.207f, zOrder);
}

void PrincessScreen::addNecklaces() {
    necklaceSprites[0] = addPiece("Accessories__5.png", 381.2891f, 579.5547f, 5);
    // Index i holds picture 5 + i, so picture 7 belongs at index 2 although it is added second.
    necklaceSprites[2] = addPiece("Accessories__7.png", 381.418f, 592.5547f, 5);
    necklaceSprites[1] = addPiece("Accessories__6.png", 383.2891f, 560.5547f, 5);
}

void PrincessScreen::startEyes() {
    recordEyeHomes();
    schedule([this](float) { eyeBlink(); }, 3.0f, "eyeBlink");
}

void PrincessScreen::eyeBlink() {
    // The sequence lasts 3 + 0.1 + 0.2 + 0.1 = 3.4 s but is started every 3 s. The overlap does no
    // harm, since the last 0.4 s of one run falls into the opening delay of the next.
    blinkSprite->runAction(Sequence::create(
        {DelayTime::create(3), FadeTo::create(0.1, 255), DelayTime::create(0.2), FadeTo::create(0.1, 0)}));
    // The mirror image of the sequence above: the lashes fade out as the lid fades in. The timings
    // must be changed together.
    eyeLashSprite->runAction(Sequence::create(
        {DelayTime::create(3), FadeTo::create(0.1, 0), DelayTime::create(0.2), FadeTo::create(0.1, 255)}));
}

void PrincessScreen::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (keepTouch(touches)) followFinger(touchPoint);
}
