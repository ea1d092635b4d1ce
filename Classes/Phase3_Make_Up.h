#pragma once

#include "MenuTouchDown.h"
#include "PrincessEyes.h"
#include "ScreenLayer.h"

#include <engine/layer.h>
#include <engine/menu.h>
#include <engine/menu_item.h>
#include <engine/scene.h>
#include <engine/scroll_view.h>
#include <engine/sprite.h>

#include <array>
#include <vector>

/// The make-up table: the princess's face built from layered pictures, six categories of
/// make-up on three pages of buttons, each with its list of thumbnails in the tool tray.
class Phase3_Make_Up : public ScreenLayer, public PrincessEyes {
public:
    /// Values of `currentCategory`.
    enum Category : int { NoCategory = 0, Hair = 1, EyeColor, Lips, EyeLash, EyeShadow, Blush };

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<Phase3_Make_Up> create();

    /// Builds the princess from the look values and schedules the lists for the next frame.
    void Create_Character();
    /// Two seconds in: the back key works and the princess says it is time to get ready.
    void mainsound();
    /// The page arrows.
    void Next_Menu();
    void Prev_Menu();
    /// Item taps are taken again.
    void enabletouch();
    /// The layer takes touches again.
    void p3_start_touch();
    /// The phase is done: the settings panel opens and its menu button pulses.
    void p3_phase_complete();

    /// Builds the six item lists in the tray; the hair list rises into view.
    void create_all_scrollview();
    void hide_all_scrollview();
    /// Shows the list of `currentCategory` (sliding in when the category was closed).
    void open_scroll();
    /// Puts the tapped item on the princess, or takes it off when she already wears it.
    void Make_up(engine::MenuItem* item);
    /// One compliment line, chosen at random.
    void randum_voic();
    /// The tracked voice line is over.
    void play_sound();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    /// The share capture leaves the tool tray out; a tray the phase had hidden stays hidden.
    void hideForCapture() override;
    void restoreAfterCapture() override;

    engine::Sprite* background = nullptr;
    unsigned voiceId = 0;
    int currentCategory = NoCategory;
    /// Counted category uses; 10 once the phase is complete.
    int usedCount = 0;
    /// Per category: 0 closed, 1 opened, 2 opened and used.
    int hairState = 0;
    int eyeColorState = 0;
    int lipsState = 0;
    int eyeLashState = 0;
    int eyeShadowState = 0;
    int blushState = 0;

    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* eyeWhiteSprite = nullptr;
    engine::Sprite* eyeLashSprite = nullptr;
    engine::Sprite* hairSprite = nullptr;
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* dressSprite = nullptr;
    /// The tool tray holding the six lists.
    engine::Sprite* sidePanel = nullptr;
    engine::Sprite* lipsSprite = nullptr;
    engine::Sprite* eyeShadowSprite = nullptr;
    engine::Sprite* blushSprite = nullptr;

    std::vector<engine::MenuItemImage*> hairItems;
    std::vector<engine::MenuItemImage*> eyeColorItems;
    std::vector<engine::MenuItemImage*> lipsItems;
    std::vector<engine::MenuItemImage*> eyeLashItems;
    std::vector<engine::MenuItemImage*> eyeShadowItems;
    std::vector<engine::MenuItemImage*> blushItems;
    MenuTouchDown* hairMenu = nullptr;
    MenuTouchDown* eyeColorMenu = nullptr;
    MenuTouchDown* lipsMenu = nullptr;
    MenuTouchDown* eyeLashMenu = nullptr;
    MenuTouchDown* eyeShadowMenu = nullptr;
    MenuTouchDown* blushMenu = nullptr;
    engine::ScrollView* hairScroll = nullptr;
    engine::ScrollView* eyeColorScroll = nullptr;
    engine::ScrollView* lipsScroll = nullptr;
    engine::ScrollView* eyeLashScroll = nullptr;
    engine::ScrollView* eyeShadowScroll = nullptr;
    engine::ScrollView* blushScroll = nullptr;

    engine::MenuItemImage* nextItem = nullptr;
    engine::MenuItemImage* prevItem = nullptr;
    engine::Menu* prevHolder = nullptr;
    engine::Menu* nextHolder = nullptr;
    /// 0, 1 or 2: the page of category buttons on show.
    int pageIndex = 0;
    /// 0 until the first hair item tap, then 2.
    int hairUsed = 0;
    /// One page of category buttons each, tags 1000, 1001, 1002.
    std::array<engine::Layer*, 3> pageLayers{};

    engine::Sprite* combButton = nullptr;
    engine::Sprite* eyeColorButton = nullptr;
    engine::Sprite* lipsButton = nullptr;
    engine::Sprite* eyeLashButton = nullptr;
    engine::Sprite* eyeShadowButton = nullptr;
    engine::Sprite* blushButton = nullptr;

    /// Item taps are taken only while true.
    bool itemsEnabled = false;
    /// Applications since the last compliment, per category.
    int hairApplyCount = 0;
    int eyeColorApplyCount = 0;
    int lipsApplyCount = 0;
    int eyeLashApplyCount = 0;
    int eyeShadowApplyCount = 0;
    int blushApplyCount = 0;

private:
    // What one category owns, reached by its number.
    struct CategoryParts {
        std::vector<engine::MenuItemImage*>& items;
        MenuTouchDown*& menu;
        engine::ScrollView*& scroll;
        int& state;
        int& applyCount;
    };
    CategoryParts parts(int category);

    void init();
    void addCategoryButtons(const std::array<engine::RefPtr<engine::Layer>, 3>& pages);
    void addPageArrows();
    /// Shows the look value of `category` on the princess (pictures, places, visibility).
    void showLook(int category);
    void putOn(int category, int value);
    void takeOff(int category);
    void countUse(int category);
    void completeWhenCounted();
    void openCategory(int category);
    /// One page on along `step` (+1 or -1): the arrow pressed, the new page sliding in.
    void turnPage(int step);

    bool trayHiddenForCapture = false;
};
