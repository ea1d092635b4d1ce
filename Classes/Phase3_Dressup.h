#pragma once

#include "PrincessScreen.h"

#include <engine/menu.h>
#include <engine/menu_item.h>
#include <engine/scene.h>
#include <engine/sprite.h>

#include <span>
#include <vector>

class ParticleSetup;

/// The wardrobe: four category buttons switch the cupboard between two pages of dresses, hair
/// styles, accessories and shoes; a tap on an item dresses the princess standing beside it, who
/// keeps the make-up of the make-up phase. Done leads, three seconds later, to the photo shoot.
class Phase3_Dressup : public PrincessScreen {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Phase3_Dressup> create();

    /// Three seconds in: the back key works and the princess says it is time to dress up.
    void mainsound();

    // The category buttons: the cupboard shows their list.
    void dressLayer1_come();
    void hairLayer_come();
    void accessoriesLayer_come();
    void shoesLayer_come();
    // The page arrows between the two dress pages.
    void DressNext();
    void DressPre();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // A compliment after a dress, hair style or shoes went on (or silence, by chance).
    void dressSound();
    void hairSound();
    void shoesSound();
    /// The next dress, hair or shoes compliment may play.
    void playSound();
    /// The next accessory compliment may play.
    void resetSound();

    /// The done button: the princess admires herself, then the photo shoot follows.
    void done();
    void viewComplete();

    /// Shows or hides the wardrobe's own controls (the share capture leaves them out).
    void setControlsVisible(bool visible);
    void hideForCapture() override { setControlsVisible(false); }
    void restoreAfterCapture() override { setControlsVisible(true); }

    ParticleSetup* particles = nullptr;
    engine::Sprite* background = nullptr;

    engine::MenuItemImage* dressButton = nullptr;
    engine::MenuItemImage* hairButton = nullptr;
    engine::MenuItemImage* accessoriesButton = nullptr;
    engine::MenuItemImage* shoesButton = nullptr;
    engine::MenuItemImage* doneButton = nullptr;
    engine::Menu* dressHolder = nullptr;
    engine::Menu* hairHolder = nullptr;
    engine::Menu* accessoriesHolder = nullptr;
    engine::Menu* shoesHolder = nullptr;
    engine::Menu* doneHolder = nullptr;

    // The cupboard's five lists; one is on show, the others wait off the screen.
    engine::Layer* dressLayer1 = nullptr;
    engine::Layer* dressLayer2 = nullptr;
    engine::Layer* hairLayer = nullptr;
    engine::Layer* accessoriesLayer = nullptr;
    engine::Layer* shoesLayer = nullptr;
    // Each list's items, tagged with their number, in the order a touch tests them.
    std::vector<engine::Sprite*> dressItems1, dressItems2, hairItems, accessoryItems, shoesItems;
    engine::MenuItemImage* dressNextButton = nullptr;
    engine::Menu* dressNextHolder = nullptr;
    engine::MenuItemImage* dressPreButton = nullptr;
    engine::Menu* dressPreHolder = nullptr;

    int accessoryVoiceBusy = 0;
    int voiceBusy = 0;
    int dressPage1Shown = 0, dressPage2Shown = 0, hairShown = 0, accessoriesShown = 0, shoesShown = 0;
    // Per list, 0: a tap on the last item puts it on, 1: it takes it off.
    int dressToggle1 = 0, dressToggle2 = 0, hairToggle = 0, shoesToggle = 0;
    bool dressUsed = false, hairUsed = false, accessoriesUsed = false, shoesUsed = false;
    int lastDressTag1 = 0, lastHairTag = 0, lastAccessoryTag = 0, lastShoesTag = 0, lastDressTag2 = 0;

private:
    /// Where a hair style sits: a carried-over one at kHairPoint, one put on by a tap at hairPoint.
    static constexpr engine::Point kHairPoint{388, 701};
    /// Hair 5 sits a little lower and to the left of the others.
    static constexpr engine::Point hairPoint(int hairValue) {
        return hairValue == 5 ? engine::Point{385, 706} : kHairPoint;
    }

    void init();
    void addButtons();
    void addWardrobe();
    void addPrincess();
    void addMakeUp();
    void addOutfit();

    /// The cupboard list on show.
    enum class Shelf { DressPage1, DressPage2, Hair, Accessories, Shoes };
    void showShelf(Shelf shelf);
    void switchCategory(Shelf shelf);
    void resetPage1WearState();
    const std::vector<engine::Sprite*>* itemsOnShow() const;

    void tapItem(engine::Sprite* item);
    void tapDress(int tag, int& toggle, int& lastTag);
    void tapHair(int tag);
    void tapAccessory(int tag);
    void tapNecklace(int index);
    void tapShoes(int tag);
    void writeBackLook();
    /// Speaks an accessory line unless one is playing; true when it spoke.
    bool accessoryVoice(const char* line);
    /// Schedules a dress, hair or shoes compliment unless one is due or playing.
    void complimentSoon(void (Phase3_Dressup::*voice)(), const char* key);
    /// Plays one line picked at random (null: silence) and frees the voice 1.4 s later.
    void speakOneOf(std::span<const char* const> lines);
    /// The small sparkle at a piece of the princess, on the next frames.
    void sparkleAt(const engine::Node& piece);
    void putHandsBehindDress(bool behind);
    void startDonePulse();
};
