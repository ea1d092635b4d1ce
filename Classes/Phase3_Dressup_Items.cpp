// What a tap on a cupboard item does to the princess and to the look, and her compliments.
#include "ButtonEffects.h"
#include "GameState.h"
#include "LookValues.h"
#include "ParticleSetup.h"
#include "Phase3_Dressup.h"
#include "PictureNames.h"
#include "ScreenMetrics.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/services.h>

#include <algorithm>
#include <array>

using namespace engine;

namespace {

// The sprite is a pointer to member, so one fixed table serves whichever screen is open, while
// `value` points straight at the look value that a tap must update.
struct Accessory {
    int tag;
    Sprite* Phase3_Dressup::*sprite;
    int* value;
    const char* voice;
    bool clickWhenTakenOff;
};

// Tags 25 to 27 are absent because `tapAccessory` sends them to `tapNecklace` first: these five
// can be worn together, necklaces exclude each other.
const Accessory kAccessories[] = {
    {21, &Phase3_Dressup::earrings, &ear_ring, "AW BEAUTIFUL EAR RINGS .mp3", true},
    {22, &Phase3_Dressup::crownSprite, &crown, "I LOVE THIS HAIR ACCESORIES .mp3", true},
    {23, &Phase3_Dressup::glaresSprite, &Glares, "I LOVE THE GLERES .mp3", false},
    {24, &Phase3_Dressup::creamSprite, &cream, "AHA ICE CREAM .mp3", true},
    {28, &Phase3_Dressup::handBagSprite, &handBag, "AW SUCH A NICE HAND BAG .mp3", true},
};

constexpr int kFirstNecklaceTag = 25;

// The compliments by random remainder; null plays nothing.
constexpr std::array<const char*, 6> kHairLines = {"AHAA THIS HAIR STYLE IS SUPERB .mp3",
                                                   "BEAUTIFUL.mp3",
                                                   "AWW SO PREETY .mp3",
                                                   "WONDERFUL.mp3",
                                                   nullptr,
                                                   "AWW SO PREETY .mp3"};
// `speakOneOf` gives each slot the same chance, so one null among seven means silence for one
// dress in seven. A repeated line, as in the hair list, doubles its share.
constexpr std::array<const char*, 7> kDressLines = {"WOW THAT'S BEAUTIFUL DRESS.mp3",
                                                    "BEAUTIFUL.mp3",
                                                    "I LOVE THIS COLOR .mp3",
                                                    "WONDERFUL.mp3",
                                                    "GREAT CHOICE.mp3",
                                                    "AWW SO PREETY .mp3",
                                                    nullptr};
constexpr std::array<const char*, 7> kShoesLines = {
    "I LOVE THIS FOOT WARE.mp3", nullptr, "HEY THE FOOT WARE IS AWESOME .mp3", "BEAUTIFUL.mp3", "WONDERFUL.mp3",
    "AWW SO PREETY .mp3",        nullptr};

} // namespace

// --- Touches ---------------------------------------------------------------------------------

const std::vector<Sprite*>* Phase3_Dressup::itemsOnShow() const {
    // `tapItem` tests the same flags in the same order. Keep the two in step, or a tag from one
    // list would be read as an item of another.
    if (dressPage1Shown) return &dressItems1;
    if (dressPage2Shown) return &dressItems2;
    if (hairShown) return &hairItems;
    if (accessoriesShown) return &accessoryItems;
    if (shoesShown) return &shoesItems;
    return nullptr;
}

void Phase3_Dressup::onTouchesBegan(const std::vector<Touch*>& touches) {
    // A touch that `keepTouch` refuses leaves both the princess and the look values untouched.
    if (!keepTouch(touches)) return;
    if (const auto* items = itemsOnShow()) {
        // Where two items overlap, the first in the list takes the tap.
        const auto hit = std::find_if(items->begin(), items->end(), [this](const Sprite* item) {
            // The point goes through world space into the space of the item's own parent, so the
            // test holds wherever that list's layer has been placed.
            return hits(item, item->getParent()->convertToNodeSpace(convertToWorldSpace(touchPoint)));
        });
        if (hit != items->end()) tapItem(*hit);
    }
    writeBackLook();
}

// The last branch can assume shoes, because `onTouchesBegan` calls this only when `itemsOnShow`
// returned a list. Each dress page passes its own toggle and last tag.
void Phase3_Dressup::tapItem(Sprite* item) {
    item->runAction(wiggleAction());
    const int tag = item->getTag();
    if (dressPage1Shown)
        tapDress(tag, dressToggle1, lastDressTag1);
    else if (dressPage2Shown)
        tapDress(tag, dressToggle2, lastDressTag2);
    else if (hairShown)
        tapHair(tag);
    else if (accessoriesShown)
        tapAccessory(tag);
    else
        tapShoes(tag);
}

// The dress, hair and shoes values follow the princess, whatever the touch hit.
void Phase3_Dressup::writeBackLook() {
    // The tags are the source here, so every path that changes a piece must also set its tag. Hair
    // tags are the style plus 10: tag 13 stores 3, and the 0 left by taking hair off gives -10,
    // raised to 0.
    dress = dressSprite->getTag();
    hair = std::max(0, hairSprite->getTag() - 10);
    shoesNo = shoesSprite->getTag();
}

// --- The lists -----------------------------------------------------------------------------------

void Phase3_Dressup::tapDress(int tag, int& toggle, int& lastTag) {
    putHandsBehindDress(true);
    // A different item always goes on. Tapping 3, 3 wears it and takes it off; tapping 3, 5 resets
    // the toggle at 5, so 5 replaces 3.
    if (tag != lastTag) toggle = 0;
    lastTag = tag;
    if (toggle == 0) {
        wearDress(tag);
        dressSprite->setTag(tag);
        dressUsed = true;
        playEffect("dress up sparkle.mp3");
        sparkleAt(*dressSprite);
        complimentSoon(&Phase3_Dressup::dressSound, "dressSound");
        toggle = 1;
    } else {
        wearDress(0);
        toggle = 0;
        // The invalid tag is what `writeBackLook` then stores in `dress`. The hands, moved behind
        // at the top of the method, return to the front here.
        dressSprite->setTag(Node::kInvalidTag);
        playEffect("Tap button.mp3");
        putHandsBehindDress(false);
    }
}

// The first tap on the hair style she wears takes it off; any other puts that one on.
void Phase3_Dressup::tapHair(int tag) {
    if (tag != lastHairTag) hairToggle = 0;
    lastHairTag = tag;
    // Tag 15 becomes style 5, which both names the picture and selects the special place in
    // `hairPoint`. When the tap takes the hair off, `writeBackLook` brings this value back to 0
    // afterwards.
    hair = tag - 10;
    if (hairToggle == 0) {
        hairSprite->setTexture(numberedPicture("hair_%d.png", hair));
        hairUsed = true;
        hairSprite->setTag(tag);
        // Exactly one of the default hair and the chosen style is visible; both branches must
        // switch the two together.
        hairDefault->setVisible(false);
        hairSprite->setVisible(true);
        hairToggle = 1;
        playEffect("dress up sparkle.mp3");
        sparkleAt(*hairSprite);
        const Point at = hairPoint(hair);
        hairSprite->setPosition(designPoint(at.x, at.y));
        complimentSoon(&Phase3_Dressup::hairSound, "hairSound");
    } else {
        hairDefault->setVisible(true);
        hairSprite->setVisible(false);
        playEffect("Tap button.mp3");
        hairToggle = 0;
        hairSprite->setTag(0);
    }
}

void Phase3_Dressup::tapAccessory(int tag) {
    lastAccessoryTag = tag;
    accessoriesUsed = true;
    // Tags 25, 26 and 27 become necklace indexes 0, 1 and 2.
    if (tag >= kFirstNecklaceTag && tag < kFirstNecklaceTag + 3) {
        tapNecklace(tag - kFirstNecklaceTag);
        return;
    }
    const auto accessory = std::find_if(std::begin(kAccessories), std::end(kAccessories),
                                        [tag](const Accessory& a) { return a.tag == tag; });
    if (accessory == std::end(kAccessories)) return;
    Sprite* sprite = this->*accessory->sprite;
    // Opacity itself records whether the piece is worn. `addOutfit` builds carried-over pieces at
    // 255 or 0, so even the first tap on one of those goes the right way without a toggle.
    if (sprite->getOpacity() != 0) {
        sprite->setOpacity(0);
        *accessory->value = 0;
        if (accessory->clickWhenTakenOff) playEffect("Tap button.mp3");
    } else {
        sprite->setOpacity(255);
        *accessory->value = 1;
        // The voice has to come first: `accessoryVoice` stops all effects, and would cut off the
        // sparkle sound if that had already started.
        accessoryVoice(accessory->voice);
        playEffect("dress up sparkle.mp3");
        sparkleAt(*sprite);
    }
}

// At most one necklace: a tap on the one she wears takes it off, another swaps it.
void Phase3_Dressup::tapNecklace(int index) {
    Sprite* tapped = necklaceSprites[index];
    // Must be read before the loop, which clears the opacity of every necklace, including the
    // tapped one.
    const bool wasWorn = tapped->getOpacity() != 0;
    for (Sprite* necklace : necklaceSprites) necklace->setOpacity(0);
    if (wasWorn) {
        nacklace = 0;
        playEffect("Tap button.mp3");
        return;
    }
    tapped->setOpacity(255);
    // The stored value counts from 1 because 0 means no necklace: index 1 is stored as 2, the
    // number `addOutfit` compares with.
    nacklace = index + 1;
    // All three necklaces share the third one's position for the sparkle.
    Sprite& sparkleSpot = *necklaceSprites[2];
    if (nacklace == 3) {
        if (accessoryVoice("AW THE NECKLESS MATCHES MY DRESS.mp3")) sparkleAt(sparkleSpot);
        return;
    }
    accessoryVoice(nacklace == 1 ? "AW THE NECKLESS MATCHES MY DRESS.mp3" : "AWW SO PREETY .mp3");
    playEffect("Tap button.mp3");
    sparkleAt(sparkleSpot);
}

void Phase3_Dressup::tapShoes(int tag) {
    if (tag != lastShoesTag) shoesToggle = 0;
    lastShoesTag = tag;
    shoesNo = tag;
    if (shoesToggle == 0) {
        shoesUsed = true;
        shoesSprite->setTexture(shoesFile(tag));
        shoesToggle = 1;
        shoesSprite->setTag(tag);
        playEffect("dress up sparkle.mp3");
        sparkleAt(*shoesSprite);
        complimentSoon(&Phase3_Dressup::shoesSound, "shoesSound");
    } else {
        // Taking shoes off swaps in another picture instead of hiding the sprite. The tag carries
        // `kShoesTakenOff` into `shoesNo`, replacing the number set above, so a rebuild keeps them
        // off.
        shoesSprite->setTexture(shoesFile(kShoesTakenOff));
        shoesToggle = 0;
        shoesSprite->setTag(kShoesTakenOff);
        playEffect("Tap button.mp3");
    }
}

void Phase3_Dressup::sparkleAt(const Node& piece) { particles->ResetParticle(false, piece.getPosition(), 0.01f); }

// --- Voices ------------------------------------------------------------------------------------

bool Phase3_Dressup::accessoryVoice(const char* line) {
    // While the flag is set a new line is dropped, not queued, and running effects are left alone.
    if (accessoryVoiceBusy != 0) return false;
    accessoryVoiceBusy = 1;
    audio().stopAllEffects();
    playEffect(line);
    scheduleOnce([this] { resetSound(); }, 1.5f, "resetSound");
    return true;
}

// Dress, hair and shoes share one flag, held for the 0.1 s wait plus the 1.4 s in `speakOneOf`. A
// second tap 1 s after the first therefore changes the outfit but adds no compliment.
void Phase3_Dressup::complimentSoon(void (Phase3_Dressup::*voice)(), const char* key) {
    if (voiceBusy != 0) return;
    voiceBusy = 1;
    scheduleOnce([this, voice] { (this->*voice)(); }, 0.1f, key);
}

void Phase3_Dressup::hairSound() { speakOneOf(kHairLines); }
void Phase3_Dressup::dressSound() { speakOneOf(kDressLines); }
void Phase3_Dressup::shoesSound() { speakOneOf(kShoesLines); }

void Phase3_Dressup::speakOneOf(std::span<const char* const> lines) {
    // Scheduled before the pick, so a silent pick frees the voice too; without this timer
    // `complimentSoon` would refuse every later compliment.
    scheduleOnce([this] { playSound(); }, 1.4f, "playSound");
    const auto pick = Director::instance().getRandom().nextBelow(static_cast<std::uint32_t>(lines.size()));
    if (const char* line = lines[pick]) playEffect(line);
}

void Phase3_Dressup::playSound() { voiceBusy = 0; }

// Kept apart from `voiceBusy`, so an accessory line never blocks a compliment from being
// scheduled, nor the reverse.
void Phase3_Dressup::resetSound() { accessoryVoiceBusy = 0; }
