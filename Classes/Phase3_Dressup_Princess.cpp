// The princess of the wardrobe, rebuilt from the look the child has put together so far.
#include "GameState.h"
#include "LookValues.h"
#include "Phase3_Dressup.h"
#include "Phase3_Dressup_Look.h"
#include "PictureNames.h"
#include "ScreenMetrics.h"

using namespace engine;
using dressup::addPiece;

namespace {

constexpr std::uint8_t shownWhen(bool on) { return on ? 255 : 0; }

} // namespace

void Phase3_Dressup::addPrincess() {
    characterLayer = addChild(Layer::create());
    characterLayer->setPosition(designPoint(180, 0));
    characterLayer->setScale(meanScale(2.0f));
    characterLayer->setScaleX(3 * POSX);
    Layer& c = *characterLayer;

    eyeWhiteSprite = addPiece(c, "phase4_eye-white-part.png", {384.3008f, 701.3047f}, -1);
    const std::string eyeBall = chosen(eye_ball, kEyeColours) ? numberedPicture("phase3_eyeBall_%d.png", eye_ball)
                                                              : std::string("phase4_eye ball.png");
    leftEye = addPiece(c, eyeBall.c_str(), {347, 704}, 0);
    rightEye = addPiece(c, eyeBall.c_str(), {423, 704}, 0);
    bodySprite = addPiece(c, "phase4_body.png", {382.1797f, 512}, 1);
    if (chosen(eye_lash, kEyeLashes))
        eyeLashSprite = addPiece(c, numberedPicture("phase4_eyeLash_%d.png", eye_lash).c_str(), {384, 705.375f}, 3);
    else
        eyeLashSprite = addPiece(c, "phase4_eye-lash.png", {384, 705}, 3);
    blinkSprite = addPiece(c, "phase4_eye_blink.png", {385.1289f, 702}, 1);
    blinkSprite->setOpacity(0);

    dressSprite = addPiece(c, "phase4_dress.png", dressup::kNoDressPoint, 5);
    if (chosen(dress, kDresses)) {
        const dressup::DressPlacement& place = dressup::kDressTable[dress - 1];
        dressSprite->setTexture(numberedPicture("Dress_%d.png", dress));
        dressSprite->setPosition(designPoint(place.point.x, place.point.y));
        dressSprite->setScaleX(place.scaleX * POSX);
        dressSprite->setTag(dress);
    }

    const bool hairWorn = chosen(hair, kHairStyles) != 0;
    hairSprite =
        addPiece(c, hairWorn ? numberedPicture("hair_%d.png", hair).c_str() : "hair_1.png", dressup::kHairPoint, 3);
    hairSprite->setVisible(hairWorn);
    if (hairWorn) hairSprite->setTag(hair + 10);
    hairDefault = addPiece(c, "hair_0.png", {385, 701}, 3);
    hairDefault->setVisible(!hairWorn);

    earrings = addPiece(c, "phase4_earings.png", {384.6914f, 654.5117f}, 10, 0.9f);
    earrings->setOpacity(shownWhen(worn(ear_ring)));
    addMakeUp();
    addOutfit();
}

// What the make-up phase chose; a piece it did not choose is not built at all.
void Phase3_Dressup::addMakeUp() {
    Layer& c = *characterLayer;
    if (chosen(lips, kLipColours))
        lipsSprite = addPiece(c, numberedPicture("phase4_lips_%d.png", lips).c_str(), {386.4961f, 651.0977f}, 3);
    if (chosen(blush, kBlushes))
        blushSprite = addPiece(c, numberedPicture("phase4_glow_%d.png", blush).c_str(), {384.9453f, 663.2891f}, 2);
    if (chosen(eye_shadow, kEyeShadows))
        eyeShadowSprite = addPiece(c, numberedPicture("phase4_eyeShadow_%d.png", eye_shadow).c_str(), {386, 722}, 2);
}

void Phase3_Dressup::addOutfit() {
    Layer& c = *characterLayer;
    // Shoes taken off stay off, and stay stored so, until new ones go on.
    if (const int pair = shoesPair(shoesNo)) {
        shoesSprite = addPiece(c, numberedPicture("Shoes_%d.png", pair).c_str(), {382.9688f, 270.8867f}, 1);
        shoesSprite->setTag(shoesNo);
    } else if (shoesNo == kShoesTakenOff) {
        shoesSprite = addPiece(c, "Shoes_3.png", {382.9688f, 270.8867f}, 1);
        shoesSprite->setTag(kShoesTakenOff);
    } else {
        shoesSprite = addPiece(c, "Shoes_1.png", {382.9688f, 270.8867f}, 1);
    }

    crownSprite = addPiece(c, "Accessories__2.png", {390.582f, 781.0391f}, 10);
    crownSprite->setOpacity(shownWhen(worn(crown)));
    handBagSprite = addPiece(c, "Accessories__8.png", {261.3438f, 436.0547f}, 10);
    handBagSprite->setOpacity(shownWhen(worn(handBag)));
    creamSprite = addPiece(c, "Accessories__4.png", {501.9961f, 492.9688f}, 10);
    creamSprite->setOpacity(shownWhen(worn(cream)));

    handRight = addPiece(c, "phase4_hand-right.png", {383.5312f, 496.0117f}, 6);
    handLeft = addPiece(c, "phase4_hand-left.png", {383, 495}, 6);
    putHandsBehindDress(dressSprite->getTag() > 0);

    glaresSprite = addPiece(c, "Accessories__3.png", {384.7188f, 705.207f}, 9);
    glaresSprite->setOpacity(shownWhen(worn(Glares)));
    necklaceSprites[0] = addPiece(c, "Accessories__5.png", {381.2891f, 579.5547f}, 5);
    necklaceSprites[2] = addPiece(c, "Accessories__7.png", {381.418f, 592.5547f}, 5);
    necklaceSprites[1] = addPiece(c, "Accessories__6.png", {383.2891f, 560.5547f}, 5);
    for (int n = 1; n <= 3; ++n) necklaceSprites[n - 1]->setOpacity(shownWhen(nacklace == n));
}

void Phase3_Dressup::putHandsBehindDress(bool behind) {
    for (Sprite* hand : {handRight, handLeft}) characterLayer->reorderChild(hand, behind ? 3 : 6);
}
