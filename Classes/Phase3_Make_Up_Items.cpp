// The make-up table's working half: the item lists in the tray, putting make-up on and taking
// it off, the compliments and the count that ends the phase.

#include "ButtonEffects.h"
#include "GameState.h"
#include "LookValues.h"
#include "Phase3_Make_Up.h"
#include "PictureNames.h"
#include "ScreenMetrics.h"
#include "SettingPanel.h"

#include <engine/actions.h>
#include <engine/audio.h>
#include <engine/director.h>
#include <engine/particle_system.h>
#include <engine/services.h>

using namespace engine;

namespace {

// One category's list, in the tray's own unscaled space, and the look value its items write.
struct ItemList {
    const char* thumbnail;
    int first, last; // item numbers; an item's tag is 100 × category + its number
    float spacing;
    float menuScale;
    float builtY; // where the menu waits below the tray
    Size content;
    Size view;
    float openY; // where it slides to when its category opens
    int* look;
};

// By category 1–6.
const std::array<ItemList, 6> kLists = {{
    {"hair(%d).png", 1, kHairStyles, 25, 0.8f, -1000, {1365, 1280}, {595, 715}, 670, &hair},
    {"Eye ball (%d).png", 2, kEyeColours, 20, 1.0f, -655, {1365, 900}, {595, 715}, 460, &eye_ball},
    {"Lips thumb (%d).png", 2, kLipColours, 30, 0.75f, -570, {1365, 890}, {595, 715}, 450, &lips},
    {"Eye lesh thumb (%d).png", 1, kEyeLashes, 30, 0.97f, -560, {1365, 920}, {595, 715}, 470, &eye_lash},
    {"Eye shedow thumb (%d).png", 1, kEyeShadows, 30, 1.0f, -580, {1365, 1200}, {595, 715}, 590, &eye_shadow},
    {"glow thumb (%d).png", 1, kBlushes, 40, 1.0f, -730, {1365, 1320}, {595, 705}, 650, &blush},
}};

constexpr float kMenuX = 185;
constexpr float kHairRestY = 620; // the hair list rises here when the phase opens

const ItemList& listOf(int category) { return kLists[static_cast<std::size_t>(category - 1)]; }

struct Compliment {
    const char* file;
    float seconds;
};

// By the low three bits of a random number.
constexpr std::array<Compliment, 8> kCompliments = {{
    {"AW I LOVE THAT 1 .mp3", 1.4f},
    {"WONDERFUL.mp3", 1.07f},
    {"GREAT CHOICE .mp3", 1.47f},
    {"BEAUTIFUL.mp3", 1.19f},
    {"I LOVED IT .mp3", 1.51f},
    {"GOOD 1 .mp3", 1.4f},
    {"AW THAT LOOKS GOOD ON ME .mp3", 1.95f},
    {"THAT'S A LOVELY 1.mp3", 1.4f},
}};

// Tags 101–108 hair, then 201–210 … 601–610: the category, or 0 for any other tag.
int categoryOfTag(int tag) {
    const int category = tag / 100;
    const int number = tag % 100;
    if (category == Phase3_Make_Up::Hair) return chosen(number, kHairStyles) ? category : 0;
    return category >= Phase3_Make_Up::EyeColor && category <= Phase3_Make_Up::Blush && number >= 1 && number <= 10
               ? category
               : 0;
}

} // namespace

Phase3_Make_Up::CategoryParts Phase3_Make_Up::parts(int category) {
    switch (category) {
    case Hair: return {hairItems, hairMenu, hairScroll, hairState, hairApplyCount};
    case EyeColor: return {eyeColorItems, eyeColorMenu, eyeColorScroll, eyeColorState, eyeColorApplyCount};
    case Lips: return {lipsItems, lipsMenu, lipsScroll, lipsState, lipsApplyCount};
    case EyeLash: return {eyeLashItems, eyeLashMenu, eyeLashScroll, eyeLashState, eyeLashApplyCount};
    case EyeShadow: return {eyeShadowItems, eyeShadowMenu, eyeShadowScroll, eyeShadowState, eyeShadowApplyCount};
    default: return {blushItems, blushMenu, blushScroll, blushState, blushApplyCount};
    }
}

void Phase3_Make_Up::create_all_scrollview() {
    for (int category = Hair; category <= Blush; ++category) {
        const ItemList& list = listOf(category);
        CategoryParts owned = parts(category);
        std::vector<RefPtr<MenuItem>> items;
        for (int n = list.first; n <= list.last; ++n) {
            const std::string file = numberedPicture(list.thumbnail, n);
            auto item = MenuItemImage::create(file, file, [this](MenuItem* tapped) { Make_up(tapped); });
            item->setTag(100 * category + n);
            owned.items.push_back(item.get());
            items.push_back(item);
        }
        auto menu = MenuTouchDown::create(items);
        menu->alignItemsVerticallyWithPadding(list.spacing);
        menu->setPosition(kMenuX, list.builtY);
        menu->setAnchorPoint({0, 0}); // shrink towards the list's own corner, not the window's middle
        menu->setScale(list.menuScale);

        auto scroll = ScrollView::create(list.view);
        scroll->setContentSize(list.content);
        scroll->setPosition(-80, 52);
        scroll->setDirection(ScrollDirection::Vertical);
        owned.menu = scroll->addChild(menu, 3);
        owned.scroll = sidePanel->addChild(scroll, 4);
    }

    // The phase opens with the hair list rising into the tray, no category open yet.
    hairMenu->runAction(MoveTo::create(1.0, {kMenuX, kHairRestY}));
    hairScroll->setVisible(true);
    scheduleOnce([this] { enabletouch(); }, 1.0f, "enabletouch");
    for (int category = EyeColor; category <= Blush; ++category) parts(category).scroll->setVisible(false);
}

void Phase3_Make_Up::hide_all_scrollview() {
    for (int category = Hair; category <= Blush; ++category) parts(category).scroll->setVisible(false);
}

void Phase3_Make_Up::open_scroll() {
    if (currentCategory < Hair || currentCategory > Blush) return;
    if (currentCategory == Hair && voiceId == 0) {
        voiceId = audio().playEffect("CHOOSE A NICE HAIR STYLE FOR ME .mp3");
        scheduleOnce([this] { play_sound(); }, 2.17f, "play_sound");
    }
    CategoryParts open = parts(currentCategory);
    if (open.state == 0) {
        for (int category = Hair; category <= Blush; ++category) parts(category).state = 0;
        open.state = 1;
        open.scroll->setContentOffset({0, 0}, false);
        // A slide left over from an earlier visit would fight the new one.
        open.menu->stopAllActions();
        open.menu->setPosition(kMenuX, -1000);
        open.menu->runAction(MoveTo::create(1.0, {kMenuX, listOf(currentCategory).openY}));
    }
    open.scroll->setVisible(true);
}

void Phase3_Make_Up::Make_up(MenuItem* item) {
    if (!itemsEnabled || !item) return;
    const int category = categoryOfTag(item->getTag());
    if (category == NoCategory) return;
    const int value = item->getTag() - 100 * category;

    countUse(category);
    setTouchEnabled(false);
    scheduleOnce([this] { p3_start_touch(); }, 0.7f, "p3_start_touch");
    if (value == *listOf(category).look) {
        takeOff(category);
        // Lipstick and blush simply vanish; the rest go back to her own with a wiggle.
        if (category != Lips && category != Blush) item->runAction(wiggleAction());
    } else {
        putOn(category, value);
        item->runAction(wiggleAction());
    }
    completeWhenCounted();
}

void Phase3_Make_Up::countUse(int category) {
    if (category == Hair) {
        if (hairUsed != 0) return;
        hairUsed = 2;
        ++usedCount;
        return;
    }
    int& state = parts(category).state;
    if (state != 1) return;
    state = 2;
    ++usedCount;
}

void Phase3_Make_Up::putOn(int category, int value) {
    int& applied = parts(category).applyCount;
    ++applied;

    auto sparkle = ParticleSystem::create("ToolCompleteParticle.plist");
    playEffect("make up sparkle.mp3");
    switch (category) {
    case Hair: sparkle->setPosition(hairSprite->getPosition() + Point(0, POSY * 150)); break;
    case EyeColor:
        sparkle->setPosition(leftEye->getPosition() + Point(POSX * 100, 0));
        sparkle->setScale(meanScale());
        break;
    case Lips: sparkle->setPosition(lipsSprite->getPosition()); break;
    case EyeLash: sparkle->setPosition(eyeLashSprite->getPosition()); break;
    case EyeShadow: sparkle->setPosition(eyeShadowSprite->getPosition()); break;
    default: sparkle->setPosition(blushSprite->getPosition()); break;
    }
    sparkle->setAutoRemoveOnFinish(true); // a burst per tap would otherwise pile up
    addChild(sparkle, 150);

    *listOf(category).look = value;
    // At or past the fourth: a tap that came while another line played is not lost for good.
    if (voiceId == 0 && applied >= 4) {
        applied = 0;
        randum_voic();
    }
    showLook(category);
}

void Phase3_Make_Up::takeOff(int category) {
    *listOf(category).look = 0;
    playEffect("Tap button.mp3");
    showLook(category);
}

void Phase3_Make_Up::randum_voic() {
    const Compliment& line = kCompliments[Director::instance().getRandom().next() & 7u];
    voiceId = audio().playEffect(line.file);
    scheduleOnce([this] { play_sound(); }, line.seconds, "play_sound");
}

void Phase3_Make_Up::play_sound() { voiceId = 0; }

void Phase3_Make_Up::p3_phase_complete() {
    SettingPanel* panel = setting_makeup.get();
    if (!panel) return;
    if (Menu_Open_Close == 1) panel->Setting();
    // The panel refuses while its own button still moves, and its menu button pops out over 0.4 s:
    // the pulse waits until the button can be seen and tapped.
    if (Menu_Open_Close != 2 || panel->menuItem->getNumberOfRunningActions() > 0) {
        scheduleOnce([this] { p3_phase_complete(); }, 0.1f, "p3_phase_complete");
        return;
    }
    panel->menuItem->runAction(menuInviteAction());
}
