// The princess of the wardrobe, rebuilt from the look the child has put together so far.
#include "GameState.h"
#include "LookValues.h"
#include "Phase3_Dressup.h"
#include "PictureNames.h"
#include "ScreenMetrics.h"

using namespace engine;

namespace {

constexpr std::uint8_t shownWhen(bool on) { return on ? 255 : 0; }

} // namespace

// A carried-over choice also tags its sprite, as a tap does: the look is written back from the tags.
void Phase3_Dressup::addPrincess() {
    addCharacterLayer();
    characterLayer->setPosition(designPoint(180, 0));
    addEyeWhite();
    addEyes();
    addBody();
    addEyeLash();
    addBlink();
    addDress();
    if (const int number = chosen(dress, kDresses)) dressSprite->setTag(number);

    const bool hairWorn = chosen(hair, kHairStyles) != 0;
    hairSprite =
        addPiece(hairWorn ? numberedPicture("hair_%d.png", hair) : "hair_1.png", kHairPoint.x, kHairPoint.y, 3);
    hairSprite->setVisible(hairWorn);
    if (hairWorn) hairSprite->setTag(hair + 10);
    hairDefault = addPiece("hair_0.png", 385, 701, 3);
    hairDefault->setVisible(!hairWorn);

    addEarrings()->setOpacity(shownWhen(worn(ear_ring)));
    addMakeUp();
    addOutfit();
}

// What the make-up phase chose; a piece it did not choose is not built at all.
void Phase3_Dressup::addMakeUp() {
    addLips();
    addBlush(2);
    if (const int colour = chosen(eye_shadow, kEyeShadows))
        eyeShadowSprite = addPiece(numberedPicture("phase4_eyeShadow_%d.png", colour), 386, 722, 2);
}

void Phase3_Dressup::addOutfit() {
    // Shoes taken off stay off, and stay stored so, until new ones go on.
    addShoes();
    if (shoesPair(shoesNo) || shoesNo == kShoesTakenOff) shoesSprite->setTag(shoesNo);

    addCrown(10)->setOpacity(shownWhen(worn(crown)));
    addHandBag()->setOpacity(shownWhen(worn(handBag)));
    addCream(10)->setOpacity(shownWhen(worn(cream)));

    handRight = addPiece("phase4_hand-right.png", 383.5312f, 496.0117f, 6);
    handLeft = addPiece("phase4_hand-left.png", 383, 495, 6);
    putHandsBehindDress(dressSprite->getTag() > 0);

    addGlasses(9)->setOpacity(shownWhen(worn(Glares)));
    addNecklaces();
    for (int n = 1; n <= kNecklaces; ++n) necklaceSprites[n - 1]->setOpacity(shownWhen(nacklace == n));
}

void Phase3_Dressup::putHandsBehindDress(bool behind) {
    for (Sprite* hand : {handRight, handLeft}) characterLayer->reorderChild(hand, behind ? 3 : 6);
}
