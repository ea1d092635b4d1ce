/*
 * Builds the princess from the stored look values and lets the player leaf through three pages of
 * two category buttons each. `turnPage` slides a page in and updates `pageno`, which tells
 * `onTouchesEnded` which pair of buttons to test. A hit goes to `openCategory`, which pauses
 * touches and swaps the lists through short timers. `showLook` turns one look value into sprite
 * picture, place and visibility. Releases also check `usedCount`, which starts the completion step
 * when it stands at six.
 */
#include "Phase3_Make_Up.h"

#include "ButtonEffects.h"
#include "GameState.h"
#include "PhaseServices.h"
#include "PictureNames.h"
#include "SceneFactory.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"
#include "platform/demoClass.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/services.h>

using namespace engine;

namespace {

// Where the pages of category buttons wait off screen, in design units along x.
constexpr std::array<float, 3> kParkedPageX = {10000000, 100000, 10000};

// Buttons are named by pointer to member because the table exists before any screen does. The row
// order must match the layers filled in `addCategoryButtons`, since `pageno - 1` is the index.
struct PageButtons {
    Sprite* Phase3_Make_Up::*first;
    int firstCategory;
    Sprite* Phase3_Make_Up::*second;
    int secondCategory;
};

// By page number 1–3.
constexpr std::array<PageButtons, 3> kPageButtons = {{
    {&Phase3_Make_Up::combButton, Phase3_Make_Up::Hair, &Phase3_Make_Up::eyeColorButton, Phase3_Make_Up::EyeColor},
    {&Phase3_Make_Up::lipsButton, Phase3_Make_Up::Lips, &Phase3_Make_Up::eyeLashButton, Phase3_Make_Up::EyeLash},
    {&Phase3_Make_Up::eyeShadowButton, Phase3_Make_Up::EyeShadow, &Phase3_Make_Up::blushButton, Phase3_Make_Up::Blush},
}};

} // namespace

RefPtr<Scene> Phase3_Make_Up::scene() { return sceneWith<Phase3_Make_Up>(); }

RefPtr<Phase3_Make_Up> Phase3_Make_Up::create() {
    auto layer = makeRef<Phase3_Make_Up>();
    layer->init();
    return layer;
}

void Phase3_Make_Up::init() {
    Runnnig_View = 2;
    demoClass::VantorPromotion_ShowHomeScreenPopup(false);
    // Page numbers count from 1 while `pageIndex` counts from 0; this agrees with the first layer
    // being the one placed on screen.
    pageno = 1;
    eyeFollowFactor = 0.009f;
    usedCount = 0;
    setTouchEnabled(true);
    demoClass::VantorPromotion_HideMoreButton();
    sendScreenView(*this, "Make up view");
    currentCategory = NoCategory;
    setting_makeup = addSettingPanel(*this, 1000);
    // Needs its value before anything is built, because nearly every position below is shifted by
    // a fraction of it: the eyes, for example, by -44 / 3.3, about -13.3.
    I5_Height = 44;
    background = addSprite(*this, "iphone-5.png", 384, 512, 1, 1);
    // These references keep the layers alive until `addCategoryButtons` adds them as children;
    // `pageLayers` holds plain pointers to them.
    const std::array<RefPtr<Layer>, 3> pages = {Layer::create(), Layer::create(), Layer::create()};
    Create_Character();
    addCategoryButtons(pages);
    addPageArrows();
    // Has to follow `Create_Character`, which makes the eyes.
    recordEyeHomes();
    ScaleMyView_Init();
    scheduleViewFit();
}

void Phase3_Make_Up::Create_Character() {
    scheduleOnce([this] { mainsound(); }, 2.0f, "mainsound");
    const float m = meanScale();
    // A make-up value of 0 shows nothing: the sprite holds picture 1, hidden.
    const auto worn = [](const char* pattern, int value) { return numberedPicture(pattern, value != 0 ? value : 1); };

    // The last argument is the z-order. The eye whites and eyes at 1 lie under the body at 2 and
    // show only where its picture is transparent; shadow, lashes and hair go above it, and the
    // panels at 22 cover them all.
    bodySprite = addSpriteAt(*this, "phase2_body.png", designPoint(310, 378), m, m, 2);
    eyeWhiteSprite = addSpriteAt(*this, "phase2_Eye-white-part.png", shifted(354, 538, 0, -(I5_Height / 4)),
                                 2.5f * POSX, 2.5f * POSY, 1);
    dressSprite = addSpriteAt(*this, "phase2_dress.png", shifted(317, 141, 0, I5_Height / 3), m, m, 3);
    // The empty position is temporary, here and for lashes and hair: the `showLook` loop below
    // sets the real one.
    eyeShadowSprite = addSpriteAt(*this, worn("Eye shedow (%d).png", eye_shadow), {}, m, m, 16);
    eyeLashSprite = addSpriteAt(*this, numberedPicture("eye lesh (%d).png", eye_lash), {}, m, m, 17);
    const float eyeY = -I5_Height / 3.3f;
    // The two eyes are moved apart by the same amount, a seventh of `I5_Height`, one to each side.
    leftEye = addSpriteAt(*this, numberedPicture("Eye (%d).png", eye_ball), shifted(211, 541, -(I5_Height / 7), eyeY),
                          m, m, 1);
    rightEye =
        addSpriteAt(*this, numberedPicture("Eye (%d).png", eye_ball), shifted(417, 541, I5_Height / 7, eyeY), m, m, 1);
    hairSprite = addSpriteAt(*this, numberedPicture("hair (%d).png", hair), {}, m, m, 20);
    bottomPanel = addSpriteAt(*this, "pannel.png", shifted(384, 130, 0, -I5_Height), POSX, POSY, 22);
    sidePanel = addSpriteAt(*this, "ph3_pannel.png", shifted(690, 670, 0, -I5_Height), POSX, 0.9f * POSY, 22);
    lipsSprite = addSpriteAt(*this, worn("Lips (%d).png", lips), shifted(315, 396, 0, -(I5_Height / 23)), m, m, 20);
    blushSprite = addSpriteAt(*this, worn("glow (%d).png", blush), designPoint(314, 415), 0.95f * m, 0.95f * m, 15);
    // Relies on the category values from `Hair` to `Blush` being consecutive, and on every sprite
    // above existing, since `showLook` uses them without a check.
    for (int category = Hair; category <= Blush; ++category) showLook(category);

    // Even with no delay the timer fires on a later scheduler update, so the lists are built after
    // `init` has finished with buttons and arrows.
    scheduleOnce([this] { create_all_scrollview(); }, 0.0f, "create_all_scrollview");
}

// One rule for a fresh build and for every change, so a carried look sits where it was put on.
void Phase3_Make_Up::showLook(int category) {
    const float m = meanScale();
    const float lift = -I5_Height / 3.6f;
    switch (category) {
    case Hair:
        // Style 5 and an unset value sit two units further left and one higher than the other
        // styles.
        hairSprite->setPosition(hair == 5 || hair < 1 ? shifted(326, 539, 0, -I5_Height / 3.8f)
                                                      : shifted(328, 538, 0, -I5_Height / 3.8f));
        hairSprite->setTexture(numberedPicture("hair (%d).png", hair));
        break;
    case EyeColor:
        leftEye->setTexture(numberedPicture("Eye (%d).png", eye_ball));
        rightEye->setTexture(numberedPicture("Eye (%d).png", eye_ball));
        break;
    case Lips:
        lipsSprite->setVisible(lips != 0);
        if (lips != 0) lipsSprite->setTexture(numberedPicture("Lips (%d).png", lips));
        break;
    case EyeLash:
        eyeLashSprite->setPosition(shifted(315, 553, 0, lift));
        eyeLashSprite->setVisible(true);
        eyeLashSprite->setTexture(numberedPicture("eye lesh (%d).png", eye_lash));
        break;
    case EyeShadow:
        // Picture 1 keeps its plain size, the others are drawn 6% larger. Value 7, for instance,
        // gets 1.06 times the scale and the point (313, 582), lowered by 44 / 3.6, about 12.2.
        eyeShadowSprite->setScale(eye_shadow == 1 ? m : 1.06f * m);
        if (eye_shadow == 2 || eye_shadow == 8)
            eyeShadowSprite->setPosition(shifted(315, 587, 0, lift));
        else if (eye_shadow == 7)
            eyeShadowSprite->setPosition(shifted(313, 582, 0, lift));
        else
            eyeShadowSprite->setPosition(shifted(317, 581, 0, lift));
        eyeShadowSprite->setVisible(eye_shadow != 0);
        // With value 0 the hidden sprite keeps its earlier picture, so no picture numbered 0 is
        // ever asked for; lips and blush follow the same rule.
        if (eye_shadow != 0) eyeShadowSprite->setTexture(numberedPicture("Eye shedow (%d).png", eye_shadow));
        break;
    case Blush:
        blushSprite->setVisible(blush != 0);
        if (blush != 0) blushSprite->setTexture(numberedPicture("glow (%d).png", blush));
        break;
    default: break;
    }
}

void Phase3_Make_Up::addCategoryButtons(const std::array<RefPtr<Layer>, 3>& pages) {
    for (int i = 0; i < 3; ++i) pageLayers[i] = pages[i].get();
    const float m = meanScale();
    // The anchor decides what `at` means: with `bottom`, a y of 125 is the button's lower edge,
    // with `centre` a y of 171 is its middle. The page owns the button; the caller gets a plain
    // pointer.
    const auto add = [m](Layer* page, const char* file, int tag, Point anchor, Point at) {
        auto* button = page->addChild(Sprite::create(file), 25, tag);
        button->setAnchorPoint(anchor);
        button->setPosition(at);
        button->setScale(m);
        return button;
    };
    const Point centre{0.5f, 0.5f}, bottom{0.5f, 0.0f};
    const float lower = -I5_Height;
    combButton = add(pageLayers[0], "phase2_comb.png", 100, centre, shifted(153, 171, 0, lower));
    eyeColorButton = add(pageLayers[0], "phase2_eye-color.png", 103, bottom, shifted(555, 125, 0, lower));
    lipsButton = add(pageLayers[1], "phase2_lips.png", 200, centre, shifted(230, 241, 0, lower));
    eyeLashButton = add(pageLayers[1], "phase2_eye-lashpanel.png", 203, bottom, shifted(555, 125, 0, lower));
    eyeShadowButton = add(pageLayers[2], "phase2_eye-shedow.png", 300, centre, shifted(250, 185, 0, lower));
    blushButton = add(pageLayers[2], "phase2_blush.png", 302, centre, shifted(600, 180, 0, lower));

    for (int i = 0; i < 3; ++i) {
        addChild(pages[i], 25, 1000 + i);
        // Only the first page starts on screen. Its own parking place is used once the player
        // turns away from it.
        pageLayers[i]->setPosition(designPoint(i == 0 ? 0 : kParkedPageX[i], 0));
    }
}

void Phase3_Make_Up::addPageArrows() {
    const float m = meanScale();
    auto next = MenuItemImage::create("next.png", "next.png", [this](MenuItem*) { Next_Menu(); });
    auto prev = MenuItemImage::create("previus.png", "previus.png", [this](MenuItem*) { Prev_Menu(); });
    next->setScale(m);
    prev->setScale(m);
    // The menus created below keep the items alive after the local references end; these plain
    // pointers depend on that.
    nextItem = next.get();
    prevItem = prev.get();
    prevHolder = addChild(Menu::create({prev}), 500);
    prevHolder->setPosition(shifted(36, 285, 0, -I5_Height));
    nextHolder = addChild(Menu::create({next}), 500);
    nextHolder->setPosition(shifted(723, 285, 0, -I5_Height));
    prevItem->setOpacity(100); // the first page has nothing before it
}

void Phase3_Make_Up::mainsound() {
    // Key input is switched on here, two seconds after the build, together with the spoken line.
    setKeypadEnabled(true);
    playEffect("TIME TO GET READY.mp3");
}

void Phase3_Make_Up::Next_Menu() { turnPage(+1); }

void Phase3_Make_Up::Prev_Menu() { turnPage(-1); }

// A slide still under way from the other arrow is stopped first, so only one page is ever on show.
void Phase3_Make_Up::turnPage(int step) {
    // The pressed arrow goes first, the other second. `pageIndex` is not clamped afterwards, so
    // its range of 0 to 2 rests on this refusal.
    if (!pressPageArrow(step > 0 ? *nextItem : *prevItem, step > 0 ? *prevItem : *nextItem)) return;
    playEffect("other button.mp3");
    pageIndex += step;
    // The new page enters from the side of the pressed arrow: from the right for next, from the
    // left for previous. The old page is parked at once, without a slide.
    const float fromDesignX = step > 0 ? 2000 : -1000;
    for (int i = 0; i < 3; ++i) {
        Layer* page = pageLayers[i];
        page->stopAllActions();
        if (i == pageIndex) {
            page->setPosition(designPoint(fromDesignX, 0));
            page->runAction(MoveTo::create(0.3, {0, 0}));
        } else {
            page->setPosition(designPoint(kParkedPageX[i], 0));
        }
    }
    // Going on from the first page makes `pageIndex` 1 and `pageno` 2, so the next release tests
    // the lips and eyelash buttons.
    pageno = pageIndex + 1;
    if (pageIndex == 2) nextItem->setOpacity(100);
    if (pageIndex == 0) prevItem->setOpacity(100);
}

void Phase3_Make_Up::enabletouch() { itemsEnabled = true; }

void Phase3_Make_Up::p3_start_touch() { setTouchEnabled(true); }

void Phase3_Make_Up::onTouchesBegan(const std::vector<Touch*>& touches) { keepTouch(touches); }

// Over the tray the finger is choosing make-up: the eyes stay where they are.
void Phase3_Make_Up::onTouchesMoved(const std::vector<Touch*>& touches) {
    // `keepTouch` must stay on the left: `touchPoint` is tested only after the touch was accepted.
    if (keepTouch(touches) && !hits(sidePanel, touchPoint)) followFinger(touchPoint);
}

void Phase3_Make_Up::onTouchesEnded(const std::vector<Touch*>& touches) {
    if (!keepTouch(touches)) return;
    eyesToRest();
    completeWhenCounted();
    // Guards the table index on the next line.
    if (pageno < 1 || pageno > 3) return;
    const PageButtons& page = kPageButtons[pageno - 1];
    for (auto [button, category] : {std::pair{page.first, page.firstCategory}, {page.second, page.secondCategory}}) {
        // The category already open is skipped, so tapping its button does not restart it.
        // `touchPoint` needs no conversion because the page on show rests at the origin of this
        // layer.
        if (currentCategory != category && hits(this->*button, touchPoint)) {
            openCategory(category);
            return;
        }
    }
}

void Phase3_Make_Up::openCategory(int category) {
    // Stays null for a category outside the table and is used unchecked below, so callers must
    // pass one of the six.
    Sprite* button = nullptr;
    for (const PageButtons& page : kPageButtons) {
        if (page.firstCategory == category) button = this->*page.first;
        if (page.secondCategory == category) button = this->*page.second;
    }
    // Touches return after 0.5 s but `itemsEnabled` only after 0.8 s, so for 0.3 s the screen
    // reacts while the items are still marked as disabled.
    itemsEnabled = false;
    scheduleOnce([this] { enabletouch(); }, 0.8f, "enabletouch");
    button->runAction(wiggleAction());
    // Hair does not bring up the tray; it leaves the tray as it was.
    if (category != Hair) sidePanel->setVisible(true);
    setTouchEnabled(false);
    scheduleOnce([this] { p3_start_touch(); }, 0.5f, "p3_start_touch");
    playEffect("Tap button.mp3");
    // Hiding comes before opening, 0.1 s apart, so the new list is not hidden again. Both run
    // after this method returns and therefore already see the new `currentCategory`.
    scheduleOnce([this] { hide_all_scrollview(); }, 0.0f, "hide_all_scrollview");
    currentCategory = category;
    scheduleOnce([this] { open_scroll(); }, 0.1f, "open_scroll");
}

void Phase3_Make_Up::completeWhenCounted() {
    if (usedCount != 6) return;
    // Moving the count past 6 makes this a one-time step: later releases find 10 or more and
    // schedule nothing.
    usedCount = 10;
    scheduleOnce([this] { p3_phase_complete(); }, 0.0f, "p3_phase_complete");
}

void Phase3_Make_Up::keyBackClicked() {
    // Stops a spoken line from running on into the level screen.
    audio().stopAllEffects();
    backToLevelScreen();
}

void Phase3_Make_Up::hideForCapture() {
    // Remembers whether the tray was open, so that restoring does not open one that was closed.
    // The null test allows a capture before the tray exists.
    trayHiddenForCapture = sidePanel && sidePanel->isVisible();
    if (trayHiddenForCapture) sidePanel->setVisible(false);
}

void Phase3_Make_Up::restoreAfterCapture() {
    if (trayHiddenForCapture) sidePanel->setVisible(true);
    // Clearing the flag makes a second restore without a new hide do nothing.
    trayHiddenForCapture = false;
}
