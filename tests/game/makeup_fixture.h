#pragma once

// The make-up table entered as a child enters it, with the steps she takes there: turning the
// pages, opening a category, tapping a thumbnail in the tray.
#include "GameHarness.h"
#include "GameState.h"
#include "Phase3_Make_Up.h"
#include "ScreenMetrics.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using Category = Phase3_Make_Up::Category;

struct CategoryInfo {
    Category category;
    const char* name;
    std::vector<engine::MenuItemImage*> Phase3_Make_Up::*items;
    int firstItem;
    engine::Sprite* Phase3_Make_Up::*button;
    int* look;
};

inline const std::array<CategoryInfo, 6>& allCategories() {
    static const std::array<CategoryInfo, 6> table{{
        {Phase3_Make_Up::Hair, "hair", &Phase3_Make_Up::hairItems, 1, &Phase3_Make_Up::combButton, &hair},
        {Phase3_Make_Up::EyeColor, "eye colour", &Phase3_Make_Up::eyeColorItems, 2, &Phase3_Make_Up::eyeColorButton,
         &eye_ball},
        {Phase3_Make_Up::Lips, "lips", &Phase3_Make_Up::lipsItems, 2, &Phase3_Make_Up::lipsButton, &lips},
        {Phase3_Make_Up::EyeLash, "eye lash", &Phase3_Make_Up::eyeLashItems, 1, &Phase3_Make_Up::eyeLashButton,
         &eye_lash},
        {Phase3_Make_Up::EyeShadow, "eye shadow", &Phase3_Make_Up::eyeShadowItems, 1, &Phase3_Make_Up::eyeShadowButton,
         &eye_shadow},
        {Phase3_Make_Up::Blush, "blush", &Phase3_Make_Up::blushItems, 1, &Phase3_Make_Up::blushButton, &blush},
    }};
    return table;
}

inline const CategoryInfo& categoryInfo(int category) { return allCategories()[category - 1]; }

/// A window-point distance along y in design units.
inline float designY(float points) { return points / POSY; }

/// The design point at the centre of a node's bounding box.
inline engine::Point designCentre(const engine::Node& node) {
    const engine::Rect box = node.boundingBox();
    const engine::Point world = node.getParent()->convertToWorldSpace({box.midX(), box.midY()});
    return {world.x / POSX, world.y / POSY};
}

class MakeUpTest : public testing::Test {
protected:
    void SetUp() override { enter(); }

    /// Through the title and the phase chooser into the make-up table.
    void enter() {
        phase = dynamic_cast<Phase3_Make_Up*>(game.enterPhase(Phase::MakeUp));
        ASSERT_NE(phase, nullptr);
    }

    /// Turns the pages to the category's button, taps it and waits until its list has slid in
    /// and takes taps.
    void open(int category) {
        const int page = (category - 1) / 2;
        while (phase->pageIndex < page) turnPage(*phase->nextItem);
        while (phase->pageIndex > page) turnPage(*phase->prevItem);
        game.tapNode(*(phase->*categoryInfo(category).button));
        game.advance(1.2);
        ASSERT_EQ(phase->currentCategory, category);
    }

    void turnPage(engine::Node& arrow) {
        game.tapNode(arrow);
        game.advance(0.6);
    }

    engine::MenuItemImage* item(int category, int n) {
        const CategoryInfo& info = categoryInfo(category);
        return (phase->*info.items).at(static_cast<std::size_t>(n - info.firstItem));
    }

    /// Taps thumbnail n of a category whose list is in view, and waits until the layer takes
    /// touches again.
    void tapItem(int category, int n) {
        game.tapNode(*item(category, n));
        game.advance(0.75);
    }

    GameHarness game;
    Phase3_Make_Up* phase = nullptr;
};
