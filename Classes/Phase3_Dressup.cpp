/*
 * Builds the wardrobe page and moves the player through it: four category buttons open five lists
 * of items, since the dresses fill two pages. Constant tables describe items, decor, buttons and
 * lists, and pointers to members tie them to this screen's fields. A category button goes through
 * switchCategory to showShelf, which places one list on the screen and parks the rest; the dress
 * arrows call showShelf directly. The greeting's timer also switches on the back key. done()
 * closes input and lets a timer bring in the photo scene, while keyBackClicked cancels what is
 * pending before it leaves.
 */
#include "Phase3_Dressup.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "LookValues.h"
#include "ParticleSetup.h"
#include "PhaseServices.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "photoShoot.h"
#include "platform/demoClass.h"
#include "transitions/TransitionRoundFade.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/services.h>

#include <array>
#include <initializer_list>

using namespace engine;

namespace {

// The cupboard list on show sits here; the others wait off the screen.
constexpr Point kShownAt{1, 1};
// A parked list keeps its items and stays a child of the screen; its position alone takes it out
// of view.
constexpr Point kHiddenAt{10000, 10000};

// Dresses 1–4 hang on the first page, 5–8 on the second.
constexpr int kPage1Dresses = 4;

// The tag identifies an item across all lists: dresses use 1 to 8, hair 10 + the style,
// accessories 20 + the number, shoes 30 + the pair. Shoes with tag 34 are therefore pair 4, which
// is also how shoesPair in LookValues.h reads a stored 34.
struct Item {
    const char* file;
    int tag;
    Point at;
    float scaleX, scaleY; // times POSX, POSY
    int zOrder;
};

// One picture hung at several points of the same list, all at one z-order.
struct Decor {
    const char* file;
    std::initializer_list<Point> at;
    int zOrder;
};

// In the order a touch tests them.
constexpr Item kDressPage1[] = {
    {"dress_thumb_3.png", 3, {97.62891f, 429.4414f}, 0.86f, 1, 6},
    {"dress_thumb_2.png", 2, {253.8008f, 442.7344f}, 0.9f, 1, 6},
    {"dress_thumb_1.png", 1, {233.9727f, 663.8984f}, 0.95f, 1, 6},
    {"dress_thumb_4.png", 4, {81.28906f, 660.9414f}, 0.95f, 1, 6},
};
// The tag, not the place in the table, names the dress: the first entry here is dress 6.
constexpr Item kDressPage2[] = {
    {"dress_thumb_6.png", 6, {77.38672f, 658.207f}, 0.95f, 1, 6},
    {"dress_thumb_8.png", 8, {233.2891f, 660.207f}, 0.95f, 1, 6},
    {"dress_thumb_7.png", 7, {254.3867f, 408.207f}, 0.85f, 1, 6},
    {"dress_thumb_5.png", 5, {96.17969f, 428.6523f}, 0.85f, 1, 6},
};
constexpr Item kHairItems[] = {
    {"hair(1).png", 11, {78.64062f, 783.3047f}, 0.7f, 0.7f, 5},
    {"hair(2).png", 12, {248.6914f, 368.0938f}, 0.8f, 0.8f, 5},
    {"hair(3).png", 13, {76.38672f, 365}, 0.8f, 0.8f, 5},
    {"hair(4).png", 14, {231.6094f, 504.2227f}, 0.8f, 0.8f, 5},
    {"hair(5).png", 15, {83.76172f, 511}, 0.7f, 0.7f, 5},
    {"hair(6).png", 16, {238.1094f, 658.6758f}, 0.8f, 0.8f, 5},
    {"hair(7).png", 17, {78.25391f, 658.6758f}, 0.8f, 0.8f, 5},
    {"hair(8).png", 18, {237.543f, 783.3047f}, 0.8f, 0.8f, 5},
};
constexpr Item kAccessoryItems[] = {
    {"Accessories_thumb_1.png", 21, {255.6523f, 601.832f}, 1, 1, 5},
    {"Accessories_thumb_2.png", 22, {81.15234f, 764.0117f}, 1, 1, 5},
    {"Accessories_thumb_3.png", 23, {74.99609f, 599.5938f}, 1, 1, 5},
    {"Accessories_thumb_4.png", 24, {166.625f, 619.8438f}, 1, 1, 5},
    {"Accessories_thumb_5.png", 25, {48.83203f, 411.3633f}, 1, 1, 5},
    {"Accessories_thumb_6.png", 26, {164.543f, 397.957f}, 1, 1, 5},
    {"Accessories_thumb_7.png", 27, {258.6758f, 422.2656f}, 1, 1, 5},
    {"Accessories_thumb_8.png", 28, {235.8594f, 780.1914f}, 1, 1, 5},
};
constexpr Item kShoesItems[] = {
    {"Shoes_thumb_1.png", 31, {225.9141f, 636.3672f}, 1, 1, 5},
    {"Shoes_thumb_2.png", 32, {225, 371.3867f}, 1, 1, 5},
    {"Shoes_thumb_3.png", 33, {225, 498.5586f}, 1, 1, 5},
    {"Shoes_thumb_4.png", 34, {76.83203f, 499}, 1, 1, 5},
    {"Shoes_thumb_5.png", 35, {225, 769.7734f}, 1, 1, 5},
    {"Shoes_thumb_6.png", 36, {76, 371}, 1, 1, 5},
    {"Shoes_thumb_7.png", 37, {72, 650}, 1, 1, 5},
    {"Shoes_thumb_8.png", 38, {72, 779.1094f}, 1, 1, 5},
};

// Z-orders within a list build up from the cupboard at 1 through decor at 3 and 4 to dresses at 6
// and other items at 5; the page arrows lie on top at 10.
const Decor kDressPage1Decor[] = {
    {"hanger.png", {{159.4609f, 551.957f}, {161.332f, 786.4844f}}, 3},
    {"hanger-2.png", {{79.375f, 756.5703f}, {238.3203f, 757}, {100, 524.0547f}, {255, 524}}, 4},
};
const Decor kDressPage2Decor[] = {
    {"hanger.png", {{159.4609f, 551.957f}, {161.332f, 786.4844f}}, 3},
    {"hanger-2.png", {{238.3203f, 757}, {255, 524}, {98, 524.0547f}, {79.375f, 756.5703f}}, 4},
};
const Decor kHairDecor[] = {
    {"cupboard-part.png", {{166.7109f, 741.7617f}, {167, 605.3438f}, {167, 322}, {167, 467.168f}}, 3},
};
const Decor kAccessoriesDecor[] = {
    {"cupboard-part.png", {{166.7109f, 725.7617f}, {167, 557.3438f}, {167, 394.168f}}, 3},
};
const Decor kShoesDecor[] = {
    {"cupboard-part.png", {{166.7109f, 741.7617f}, {167, 344}, {167, 605.3438f}, {167, 470.168f}}, 3},
};

// A category button, its pictures and the list it opens.
struct Category {
    // Pointers to members let one constant table serve whichever screen object is running.
    MenuItemImage* Phase3_Dressup::*button;
    Menu* Phase3_Dressup::*holder;
    const char* normal;
    const char* selected;
    int shelf; // index into kShelves
};

// No category carries index 1, the second dress page. DressNext leads there, and the dress button
// opens page 1.
constexpr Category kCategories[] = {
    {&Phase3_Dressup::dressButton, &Phase3_Dressup::dressHolder, "dress_btn.png", "dress_btn_selected.png", 0},
    {&Phase3_Dressup::hairButton, &Phase3_Dressup::hairHolder, "hair_btn.png", "hair_btn_selected.png", 2},
    {&Phase3_Dressup::accessoriesButton, &Phase3_Dressup::accessoriesHolder, "accessories_btn.png",
     "accessories_btn_selected.png", 3},
    {&Phase3_Dressup::shoesButton, &Phase3_Dressup::shoesHolder, "shoes_btn.png", "shoes_btn_selected.png", 4},
};

// Each cupboard list and the flag that says it is on show, in the order of Shelf.
struct ShelfSlot {
    Layer* Phase3_Dressup::*layer;
    int Phase3_Dressup::*shown;
};

// showShelf compares the index with the Shelf value, so two swapped rows would bring up the wrong
// list and raise the wrong flag.
constexpr ShelfSlot kShelves[] = {
    {&Phase3_Dressup::dressLayer1, &Phase3_Dressup::dressPage1Shown},
    {&Phase3_Dressup::dressLayer2, &Phase3_Dressup::dressPage2Shown},
    {&Phase3_Dressup::hairLayer, &Phase3_Dressup::hairShown},
    {&Phase3_Dressup::accessoriesLayer, &Phase3_Dressup::accessoriesShown},
    {&Phase3_Dressup::shoesLayer, &Phase3_Dressup::shoesShown},
};

// A cupboard list: the cupboard, its decor, its items.
template <std::size_t DecorCount, std::size_t ItemCount>
Layer* addShelf(Node& screen, const Decor (&decor)[DecorCount], const Item (&items)[ItemCount],
                std::vector<Sprite*>& itemSprites) {
    Layer* shelf = screen.addChild(Layer::create());
    shelf->setPosition(designPoint(kShownAt.x, kShownAt.y));
    addSprite(*shelf, "cupboard.png", 187.9297f, 566.8711f, POSX, POSY, 1);
    for (const Decor& d : decor)
        for (Point at : d.at) addSprite(*shelf, d.file, at.x, at.y, POSX, POSY, d.zOrder);
    for (const Item& item : items) {
        Sprite* sprite =
            addSprite(*shelf, item.file, item.at.x, item.at.y, item.scaleX * POSX, item.scaleY * POSY, item.zOrder);
        sprite->setTag(item.tag);
        // The list owns the sprite; this vector only points at it, in table order, so it must not
        // be used once the list is gone.
        itemSprites.push_back(sprite);
    }
    return shelf;
}

// A button of one picture for both states, alone in a menu at a design point.
MenuItemImage* addButton(Node& parent, const char* file, Point at, float scaleX, float scaleY,
                         std::function<void()> callback, Menu** holder, int zOrder = 0) {
    auto item = MenuItemImage::create(file, file, [callback](MenuItem*) { callback(); });
    item->setScaleX(scaleX);
    item->setScaleY(scaleY);
    *holder = parent.addChild(Menu::create({item}), zOrder);
    (*holder)->setPosition(designPoint(at.x, at.y));
    // The local reference ends here. The menu holds the item from now on, so the returned pointer
    // is good for as long as that menu lives.
    return item.get();
}

} // namespace

RefPtr<Scene> Phase3_Dressup::scene() { return sceneWith<Phase3_Dressup>(); }

RefPtr<Phase3_Dressup> Phase3_Dressup::create() {
    auto layer = makeRef<Phase3_Dressup>();
    layer->init();
    return layer;
}

void Phase3_Dressup::init() {
    setTouchEnabled(true);
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    demoClass::VantorPromotion_HideMoreButton();
    sendScreenView(*this, "DressUp view");

    // These flags must agree with the layout made below, where dressLayer1 is the one list left in
    // view.
    dressPage1Shown = 1;
    hairShown = accessoriesShown = shoesShown = dressPage2Shown = 0;
    // All four must turn true before the done button starts to pulse.
    dressUsed = hairUsed = accessoriesUsed = shoesUsed = false;
    eyeFollowFactor = 0.009f;

    DressUp_Setting = addSettingPanel(*this, 1000);

    // A carried-over hair style is worn: the first tap on its item takes it off.
    if (first_time == 0 && hair == 0) first_time = 1;
    const bool hairWorn = chosen(hair, kHairStyles) != 0;
    // Hair style 3 gives tag 13 with the toggle at 1. A value outside 1 to 8, such as 0 or 9,
    // counts as no style and gives -1 with the toggle at 0.
    lastHairTag = hairWorn ? hair + 10 : -1;
    hairToggle = hairWorn ? 1 : 0;

    // The back key is also switched on by this timer, not by init, so it stays off for the first
    // three seconds.
    scheduleOnce([this] { mainsound(); }, 3.0f, "mainsound");
    Runnnig_View = 3;

    I5_Height = 44;
    background = addSprite(*this, "phase4_iphone-5.png", 384, 512, POSX, POSY);

    addButtons();
    // addShelf puts all five lists at the shown position, one over another; the loop after
    // addPrincess parks every one but the first dress page.
    addWardrobe();
    addPrincess();
    for (Layer* shelf : {dressLayer2, hairLayer, accessoriesLayer, shoesLayer})
        shelf->setPosition(designPoint(kHiddenAt.x, kHiddenAt.y));

    // Needs characterLayer to be set already, so it cannot move above addPrincess.
    particles = characterLayer->addChild(ParticleSetup::create(), 1000);

    startEyes();
    // The first dress page is open from the start, so its button is disabled just as
    // switchCategory would leave it.
    dressHolder->setEnabled(false);
    ScaleMyView_Init();
    scheduleViewFit();
}

void Phase3_Dressup::addButtons() {
    const float m = meanScale();
    // Created with the selected picture because its list is the one on show at the start; the
    // other three begin with their normal pictures.
    dressButton = addButton(
        *this, "dress_btn_selected.png", {130, 142.6367f}, m, m, [this] { dressLayer1_come(); }, &dressHolder);
    hairButton = addButton(
        *this, "hair_btn.png", {299.3047f, 143}, m, m, [this] { hairLayer_come(); }, &hairHolder);
    accessoriesButton = addButton(
        *this, "accessories_btn.png", {461, 143}, m, m, [this] { accessoriesLayer_come(); }, &accessoriesHolder);
    shoesButton = addButton(
        *this, "shoes_btn.png", {627, 143}, m, m, [this] { shoesLayer_come(); }, &shoesHolder);
    doneButton = addButton(
        *this, "done.png", {670, 943}, m, m, [this] { done(); }, &doneHolder);
}

void Phase3_Dressup::addWardrobe() {
    dressLayer1 = addShelf(*this, kDressPage1Decor, kDressPage1, dressItems1);
    dressLayer2 = addShelf(*this, kDressPage2Decor, kDressPage2, dressItems2);
    hairLayer = addShelf(*this, kHairDecor, kHairItems, hairItems);
    accessoriesLayer = addShelf(*this, kAccessoriesDecor, kAccessoryItems, accessoryItems);
    shoesLayer = addShelf(*this, kShoesDecor, kShoesItems, shoesItems);

    // The arrows are children of their pages, so they come and go with them and showShelf need not
    // handle them.
    dressNextButton = addButton(
        *dressLayer1, "next.png", {254, 330}, POSX, POSY, [this] { DressNext(); }, &dressNextHolder, 10);
    // The same arrow, mirrored.
    dressPreButton = addButton(
        *dressLayer2, "next.png", {254, 330}, -POSX, POSY, [this] { DressPre(); }, &dressPreHolder, 10);
}

// done() cancels this timer. Otherwise a tap on done within the first three seconds would let it
// switch the back key on again during the wait for the photo scene.
void Phase3_Dressup::mainsound() {
    setKeypadEnabled(true);
    playEffect("TIME TO DRESS UP.mp3");
}

// --- The cupboard ---------------------------------------------------------------------------

void Phase3_Dressup::showShelf(Shelf shelf) {
    // Goes through the whole table, so exactly one list is in view and one flag is 1 afterwards,
    // whatever was open before. For DressPage2, index 1 moves to (1, 1) and the other four go to
    // (10000, 10000).
    for (std::size_t i = 0; i < std::size(kShelves); ++i) {
        const bool shown = i == static_cast<std::size_t>(shelf);
        const Point at = shown ? kShownAt : kHiddenAt;
        (this->*kShelves[i].layer)->setPosition(designPoint(at.x, at.y));
        this->*kShelves[i].shown = shown ? 1 : 0;
    }
}

// The category's button shows its selected picture and takes no taps while its list is on show.
void Phase3_Dressup::switchCategory(Shelf shelf) {
    // Both states get the same picture, so a button does not change its look while it is held. The
    // old category needs no separate reset, since each button is set again on every call.
    for (const Category& c : kCategories) {
        const bool target = c.shelf == static_cast<int>(shelf);
        const char* picture = target ? c.selected : c.normal;
        (this->*c.button)->setNormalImage(picture);
        (this->*c.button)->setSelectedImage(picture);
        (this->*c.holder)->setEnabled(!target);
    }
    showShelf(shelf);
    playEffect("Tap button.mp3");
}

void Phase3_Dressup::dressLayer1_come() {
    // Opens page 1 even if page 2 was on show when the player left the dresses. A page 2 dress may
    // have been put on since, so page 1's wear state is checked again.
    switchCategory(Shelf::DressPage1);
    resetPage1WearState();
}
void Phase3_Dressup::hairLayer_come() { switchCategory(Shelf::Hair); }
void Phase3_Dressup::accessoriesLayer_come() { switchCategory(Shelf::Accessories); }
void Phase3_Dressup::shoesLayer_come() { switchCategory(Shelf::Shoes); }

// A page's wear state only means something while its own dress is worn: otherwise the next tap
// on its last dress must put that dress on.
void Phase3_Dressup::DressNext() {
    // Calls showShelf because page 2 matches no category: switchCategory would give the dress
    // button its normal picture and enable it, though dresses are still on show.
    showShelf(Shelf::DressPage2);
    // With dress 3 worn, chosen(3, 4) is 3 and page 2's state is cleared. With dress 6 it is 0 and
    // the state stays, so a tap on that dress can still take it off.
    const int wornDress = dressSprite->getTag();
    if (wornDress == Node::kInvalidTag || chosen(wornDress, kPage1Dresses)) dressToggle2 = 0;
    playEffect("Tap button.mp3");
}

void Phase3_Dressup::DressPre() {
    showShelf(Shelf::DressPage1);
    resetPage1WearState();
    playEffect("Tap button.mp3");
}

void Phase3_Dressup::resetPage1WearState() {
    // The mirror of the test in DressNext: dress 6 or no dress clears page 1's state, while dress
    // 2 keeps it.
    const int wornDress = dressSprite->getTag();
    if (wornDress == Node::kInvalidTag || wornDress > kPage1Dresses) dressToggle1 = 0;
}

// --- Touches ended -------------------------------------------------------------------------------

void Phase3_Dressup::onTouchesEnded(const std::vector<Touch*>& touches) {
    // The result is not tested, so the eyes return to rest even when keepTouch refuses the touch.
    keepTouch(touches);
    eyesToRest();
    if (dressUsed && hairUsed && accessoriesUsed && shoesUsed) startDonePulse();
}

// One pulse at a time, however many touches end.
void Phase3_Dressup::startDonePulse() {
    // The pulse repeats without end, so a running action means it has already started. A second
    // one would set the same scale at the same time.
    if (doneButton->getNumberOfRunningActions() > 0) return;
    doneButton->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(1.0, meanScale(1.1f)), ScaleTo::create(1.0, meanScale())})));
}

// --- Leaving -----------------------------------------------------------------------------------

void Phase3_Dressup::keyBackClicked() {
    // Timers and effects are stopped before the scene changes, so a pending compliment cannot
    // speak during the way back.
    stopAllActions();
    unscheduleAll();
    audio().stopAllEffects();
    setTouchEnabled(false);
    backToLevelScreen();
}

void Phase3_Dressup::done() {
    playEffect("Tap button.mp3");
    // Leaves three seconds for the closing line to play; input is shut off in the meantime.
    scheduleOnce([this] { viewComplete(); }, 3.0f, "viewComplete");
    setTouchEnabled(false);
    // Nothing else speaks while she admires herself: not the greeting, not a pending compliment.
    for (const char* voice : {"mainsound", "dressSound", "hairSound", "shoesSound"}) unschedule(voice);

    doneButton->stopAllActions();
    // Menus take touches separately from the layer, so switching off the layer's touch is not
    // enough. An enabled done button could restart the wait, and a category button could still
    // open its list.
    for (Menu* holder :
         {doneHolder, dressHolder, hairHolder, shoesHolder, accessoriesHolder, dressNextHolder, dressPreHolder})
        holder->setEnabled(false);

    playEffect("AW I AM LOOKING SO PRETTY .mp3");
    // keyBackClicked would cancel the viewComplete timer and go to the level screen instead, so
    // the key is off during the wait.
    setKeypadEnabled(false);
}

void Phase3_Dressup::viewComplete() {
    // Repeats what done() did, which covers input switched on again during the three seconds.
    setKeypadEnabled(false);
    setTouchEnabled(false);
    Director::instance().replaceScene(TransitionRoundFade::create(1.5, photoShoot::scene()));
}

void Phase3_Dressup::setControlsVisible(bool visible) {
    // The test for null allows a call before addButtons has run. The lists and their arrows are
    // left as they are.
    for (MenuItem* item : std::array<MenuItem*, 5>{dressButton, doneButton, hairButton, accessoriesButton, shoesButton})
        if (item) item->setVisible(visible);
}
