/*
 * Shows the language pop-up and carries out the choice made in it. Each item reports to
 * Button_TouchMethod, which tells the buttons apart by tag and either closes the pop-up or stores
 * the language and rebuilds the title screen. Both ways out move the pop-up far away and clear
 * isOpenMultiLanguage, the flag by which the owning screen knows whether it is open.
 */
#include "LanguageSelection.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "Main_Screen.h"
#include "PictureNames.h"
#include "ScreenMetrics.h"
#include "platform/demoClass.h"

#include <engine/director.h>
#include <engine/log.h>
#include <engine/menu.h>
#include <engine/services.h>
#include <engine/settings.h>
#include <engine/sprite.h>

using namespace engine;

namespace {

// Design positions of the language buttons, by tag (I5_Height points are added vertically).
constexpr std::array<Point, 11> kLanguagePositions = {{
    {180, 740},
    {380, 740},
    {580, 740},
    {180, 570},
    {380, 570},
    {580, 570},
    {180, 400},
    {380, 400},
    {580, 400},
    {180, 240},
    {380, 240},
}};

// Where a closed pop-up waits, far outside the window, until its screen is replaced.
constexpr Point kFarAway{564654592.0f, 56456456.0f};

} // namespace

RefPtr<LanguageSelection> LanguageSelection::create() {
    auto popup = makeRef<LanguageSelection>();
    popup->init();
    return popup;
}

void LanguageSelection::init() {
    demoClass::VantorPromotion_HideMoreButton();
    setTouchEnabled(true);

    windowSize = Director::instance().getWinSize();
    // Set before the buttons are laid out, because their vertical offset below reads it.
    I5_Height = 44;
    scaleX = windowSize.width / 768.0f;
    scaleY = windowSize.height / 1024.0f;

    const Point centre{windowSize.width / 2, windowSize.height / 2};
    backdrop = addItem("Complete_PopupBg.png", kBackdropTag, centre, 1.0f);
    backdrop->setScaleX(scaleX);
    backdrop->setScaleY(scaleY);
    const Size backdropSize = backdrop->getContentSize();
    // As a child of the backdrop, the box takes on its uneven scale and is placed in its unscaled
    // coordinates, hence the content size rather than the window size.
    auto* box = backdrop->addChild(Sprite::create("PopUp_Box.png"));
    box->setPosition({backdropSize.width / 2, backdropSize.height / 2 + 44});

    closeButton = addItem("PopUp_Close.png", kCloseTag, designPoint(675, 850) + Point(0, 44), meanScale());

    for (int i = 0; i < 11; ++i) {
        const Point at = kLanguagePositions[i];
        // The index serves as picture number, tag and language id alike, so kLanguagePositions and
        // the pictures must follow the order of GameLanguage. Index 4 loads Language_4.png, sits
        // at design point (380, 570) raised by 44, and picks kLangRussian.
        languageButtons[i] = addItem(numberedPicture("Language_%d.png", i), i,
                                     designPoint(at.x, at.y) + Point(0, I5_Height), meanScale(0.6f));
    }
}

// Each item gets a menu of its own, and the menu is what is positioned; the item stays at the
// menu's origin.
MenuItemImage* LanguageSelection::addItem(const std::string& file, int tag, Point position, float scale) {
    auto item = MenuItemImage::create(file, file, [this](MenuItem* it) { Button_TouchMethod(it); });
    item->setTag(tag);
    item->setScale(scale);
    auto* menu = addChild(Menu::create({item}));
    menu->setPosition(position);
    return item.get();
}

// The backdrop's tag, 1000, matches neither branch, so a tap on it does nothing.
void LanguageSelection::Button_TouchMethod(MenuItem* item) {
    const int tag = item->getTag();
    if (tag == kCloseTag)
        close();
    else if (tag >= 0 && tag <= 10)
        pickLanguage(tag);
}

// The node stays a child of its screen after this, so its existence does not mean that the pop-up
// is open.
void LanguageSelection::close() {
    demoClass::VantorPromotion_ShowMoreButton();
    playEffect("other button.mp3");
    if (isMainScreen) demoClass::VantorPromotion_ShowHomeScreenPopup(true);
    isOpenMultiLanguage = false;
    moveAway();
}

void LanguageSelection::pickLanguage(int id) {
    playEffect("other button.mp3");
    LanguageID = id;
    // A failed write is logged by the store; the choice holds for this run.
    settings().setBool(kKeyIsLocalAppLanguage, true);
    (void)settings().flush();
    // Written after the flag and flushed separately. storedLanguagePick needs both keys, so a run
    // cut off between the two writes of a first pick leaves no pick.
    settings().setInt(kKeyMyMultiLanguageID, id);
    (void)settings().flush();
    moveAway();
    demoClass::VantorPromotion_ShowMoreButton();
    if (isMainScreen) demoClass::VantorPromotion_ShowHomeScreenPopup(true);
    isOpenMultiLanguage = false;
    demoClass::My_LanguageCodeIs(LanguageID);
    Director::instance().replaceScene(Main_Screen::scene());
}

void LanguageSelection::moveAway() { setPosition(kFarAway); }

void LanguageSelection::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (!touches.empty()) touchLocation = touches.front()->getLocation();
}

void LanguageSelection::onTouchesMoved(const std::vector<Touch*>& touches) {
    if (!touches.empty()) touchLocation = touches.front()->getLocation();
}

void LanguageSelection::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    touchLocation = touches.front()->getLocation();
    log("X==%f ,%f", touchLocation.x, touchLocation.y);
}

// The parent check covers a handle that has gone null as well as a pop-up that hangs on another
// screen.
void closeLanguagePopup(Node* owner, LanguageSelection* popup) {
    if (popup && popup->getParent() == owner) popup->removeFromParent();
}
