/*
 * Builds five buttons, each in its own menu, of which only the settings button starts at full size
 * and touchable, and folds the other four in and out by scaling them. Menu_Open_Close is shared
 * with other code, 1 for closed and 2 for open; Setting flips it, starts the staggered animations
 * and switches the touches of the four holders. The two sound buttons go through pressSwitch,
 * which returns the picture to show. Share hides the panel or its buttons, draws into a texture,
 * shows them again and hands the image to saveAndShare.
 */
#include "SettingPanel.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "Level_Screen.h"
#include "ScreenLayer.h"
#include "ScreenMetrics.h"
#include "SharePicture.h"
#include "SoundSwitches.h"
#include "platform/demoClass.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/services.h>

#include <array>

using namespace engine;

namespace {

// Squash and stretch to the item's final scale, after an optional delay.
RefPtr<Action> squashStep(double delay, float finalScale) {
    // The three scalings take 0.1 s apiece: flattened, narrowed, then the final scale, which is 0
    // when an item folds away. With a delay of 0.4 the item therefore settles at 0.7 s. A zero
    // delay adds no step.
    std::vector<RefPtr<Action>> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(ScaleTo::create(0.1, 0.9f * POSX, 0.7f * POSY));
    steps.push_back(ScaleTo::create(0.1, 0.7f * POSX, 0.9f * POSY));
    steps.push_back(ScaleTo::create(0.1, finalScale));
    return Sequence::create(steps);
}

// A button's own press.
RefPtr<Action> pressStep() {
    // Ends at meanScale(0.8f), the scale Setting gives an open item, so a pressed button comes
    // back to the size it had.
    return Sequence::create(
        {DelayTime::create(0), ScaleTo::create(0.2, meanScale(0.7f)), ScaleTo::create(0.25, meanScale(0.8f))});
}

} // namespace

RefPtr<SettingPanel> SettingPanel::create() {
    auto panel = makeRef<SettingPanel>();
    panel->init();
    return panel;
}

MenuItemImage* SettingPanel::addButton(const char* file, void (SettingPanel::*callback)(), float scale, int zOrder,
                                       bool touchable, engine::Menu** holder) {
    // The callback captures this, and the returned pointer owns nothing: the Menu added as a child
    // has to keep the item alive while the panel uses it.
    auto item = MenuItemImage::create(file, "", [this, callback](MenuItem*) { (this->*callback)(); });
    item->setScale(scale);
    *holder = addChild(engine::Menu::create({item}), zOrder);
    (*holder)->setTouchEnabled(touchable);
    return item.get();
}

void SettingPanel::init() {
    shareBusy = 0;
    // Must agree with the scales below: four items start at 0 with touches off, so the first
    // Setting call has to open them.
    Menu_Open_Close = 1;

    settingItem = addButton("setting.png", &SettingPanel::Setting, meanScale(0.8f), 499, true, &settingHolder);
    menuItem = addButton("menu.png", &SettingPanel::Menu, 0, 502, false, &menuHolder);

    const char* soundFile = switchPicture(SoundSwitch::Effects);
    soundItem = addButton(soundFile, &SettingPanel::Sound, 0, 503, false, &soundHolder);
    soundItem->setSelectedImage(soundFile);

    const char* musicFile = switchPicture(SoundSwitch::Music);
    musicItem = addButton(musicFile, &SettingPanel::Sound_bg, 0, 503, false, &musicHolder);
    musicItem->setSelectedImage(musicFile);

    shareItem = addButton("share.png", &SettingPanel::Share, 0, 504, false, &shareHolder);

    left_side_panel();
}

void SettingPanel::left_side_panel() {
    settingHolder->setPosition(designPoint(90, 950));
    menuHolder->setPosition(designPoint(205, 950));
    musicHolder->setPosition(designPoint(320, 950));
    soundHolder->setPosition(designPoint(435, 950));
    shareHolder->setPosition(designPoint(550, 950));
}

void SettingPanel::Setting() {
    // The settings button's own animation is the lock: 0.3 s when opening, 0.5 + 0.3 = 0.8 s when
    // closing, by which time the menu button, the last to fold, is done at 0.7 s.
    if (settingItem->getNumberOfRunningActions() > 0) return;
    for (Node* holder : std::array<Node*, 5>{settingHolder, menuHolder, musicHolder, soundHolder, shareHolder})
        holder->stopAllActions();
    // The menu item may carry an invitation pulse started from outside; left running, it would
    // fight the scaling that follows.
    menuItem->stopAllActions();

    const float open = meanScale(0.8f);
    if (Menu_Open_Close == 1) {
        Menu_Open_Close = 2;
        playEffect("other button.mp3");
        settingItem->runAction(squashStep(0, open));
        menuItem->runAction(squashStep(0.1, open));
        musicItem->runAction(squashStep(0.2, open));
        soundItem->runAction(squashStep(0.3, open));
        shareItem->runAction(squashStep(0.4, open));
        fun_settingTouchOn();
    } else if (Menu_Open_Close == 2) {
        playEffect("other button.mp3");
        Menu_Open_Close = 1;
        settingItem->runAction(squashStep(0.5, open));
        menuItem->runAction(squashStep(0.4, 0));
        musicItem->runAction(squashStep(0.3, 0));
        soundItem->runAction(squashStep(0.2, 0));
        shareItem->runAction(squashStep(0.1, 0));
        unschedule("fun_settingTouchOn");
        unschedule("fun_settingTouchOff");
        scheduleOnce([this] { fun_settingTouchOff(); }, 0.0f, "fun_settingTouchOff");
    }
}

void SettingPanel::fun_settingTouchOn() {
    for (engine::Menu* holder : {menuHolder, musicHolder, soundHolder, shareHolder}) holder->setTouchEnabled(true);
}

void SettingPanel::fun_settingTouchOff() {
    for (engine::Menu* holder : {menuHolder, musicHolder, soundHolder, shareHolder}) holder->setTouchEnabled(false);
}

// The selected pictures stay as built.
void SettingPanel::Sound() {
    soundItem->runAction(pressStep());
    soundItem->setNormalImage(pressSwitch(SoundSwitch::Effects));
}

void SettingPanel::Sound_bg() {
    musicItem->runAction(pressStep());
    musicItem->setNormalImage(pressSwitch(SoundSwitch::Music));
}

void SettingPanel::Menu() {
    demoClass::VantorPromotion_ShowMoreButton();
    // Old effects stop before the click starts, or the click would be cut off with them.
    audio().stopAllEffects();
    playEffect("other button.mp3");
    Menu_Open_Close = 1;
    menuItem->runAction(pressStep());
    Director::instance().replaceScene(Level_Screen::scene());
}

void SettingPanel::Share() {
    if (shareBusy != 0) return;
    shareBusy = 1;
    scheduleOnce([this] { ShareButtonFlagChange(); }, 3.0f, "ShareButtonFlagChange");
    shareItem->runAction(pressStep());
    playEffect("other button.mp3");
    // The spa's picture is saved without alpha and without the success line.
    const bool wholeScene = Runnnig_View == 1;
    saveAndShare(captureForShare(wholeScene), !wholeScene, !wholeScene);
}

// The spa takes the whole running scene without the panel; the other phases take their own
// layer without the panel's buttons.
Image SettingPanel::captureForShare(bool wholeScene) {
    const auto showPanel = [this, wholeScene](bool shown) {
        if (wholeScene)
            setVisible(shown);
        else
            setItemsVisible(shown);
    };
    // Null when the parent is not a ScreenLayer: the two hooks are skipped, yet without wholeScene
    // the parent is still drawn, so the panel must have one.
    auto* screen = dynamic_cast<ScreenLayer*>(getParent());
    showPanel(false);
    if (screen) screen->hideForCapture();
    auto capture = drawWindow(wholeScene ? *Director::instance().getRunningScene() : *getParent());
    if (screen) screen->restoreAfterCapture();
    showPanel(true);
    // An empty Image stands for a failed capture; saveCapture then reports failure and no share
    // sheet opens.
    return capture ? capture->newImage() : Image{};
}

void SettingPanel::ShareButtonFlagChange() { shareBusy = 0; }

void SettingPanel::setItemsVisible(bool visible) {
    for (Node* item : std::array<Node*, 5>{shareItem, soundItem, musicItem, menuItem, settingItem})
        item->setVisible(visible);
}

void SettingPanel::SettingShow() { setItemsVisible(true); }

void SettingPanel::SettingHide() { setItemsVisible(false); }
