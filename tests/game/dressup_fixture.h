#pragma once

// The wardrobe entered from the phase chooser as a child does, with a look carried in from the
// phases before; its items tapped at their design points.

#include "GameHarness.h"
#include "GameState.h"
#include "Level_Screen.h"
#include "Phase3_Dressup.h"
#include "PrincessPieces.h"
#include "ScreenMetrics.h"
#include "ScreenTimings.h"

#include <engine/director.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

/// Where each cupboard item sits, by its tag (design units, on its list's page).
inline const std::map<int, engine::Point> kItemAt = {
    {3, {97.62891f, 429.4414f}},
    {2, {253.8008f, 442.7344f}},
    {1, {233.9727f, 663.8984f}},
    {4, {81.28906f, 660.9414f}},
    {6, {77.38672f, 658.207f}},
    {8, {233.2891f, 660.207f}},
    {7, {254.3867f, 408.207f}},
    {5, {96.17969f, 428.6523f}},
    {11, {78.64062f, 783.3047f}},
    {12, {248.6914f, 368.0938f}},
    {13, {76.38672f, 365}},
    {14, {231.6094f, 504.2227f}},
    {15, {83.76172f, 511}},
    {16, {238.1094f, 658.6758f}},
    {17, {78.25391f, 658.6758f}},
    {18, {237.543f, 783.3047f}},
    {21, {255.6523f, 601.832f}},
    {22, {81.15234f, 764.0117f}},
    {23, {74.99609f, 599.5938f}},
    {24, {166.625f, 619.8438f}},
    {25, {48.83203f, 411.3633f}},
    {26, {164.543f, 397.957f}},
    {27, {258.6758f, 422.2656f}},
    {28, {235.8594f, 780.1914f}},
    {31, {225.9141f, 636.3672f}},
    {32, {225, 371.3867f}},
    {33, {225, 498.5586f}},
    {34, {76.83203f, 499}},
    {35, {225, 769.7734f}},
    {36, {76, 371}},
    {37, {72, 650}},
    {38, {72, 779.1094f}},
};

/// A spot beside the princess's feet where no item lies.
inline constexpr engine::Point kNowhere{620, 300};
/// The page arrow of either dress page.
inline constexpr engine::Point kPageArrow{254, 330};

/// One game, played in the wardrobe; tests that need a fresh game per case make one per case.
struct DressUp {
    /// From launch to the chooser, the look set as earlier phases left it, then into the wardrobe.
    void enter(const std::function<void()>& carryIn = {}) {
        game.toLevelScreen();
        if (carryIn) carryIn();
        auto* level = game.layer<Level_Screen>();
        ASSERT_NE(level, nullptr);
        game.tapNode(*level->dressupButton); // the wardrobe is built on the frame the finger lands
        builtAt = engine::Director::instance().getTotalTime() - GameHarness::kStep;
        game.advance(kDressUpRoundFadeSeconds + kSettleSeconds);
        ASSERT_EQ(game.screen(), "Phase3_Dressup");
        screen = game.layer<Phase3_Dressup>();
        ASSERT_NE(screen, nullptr);
        game.clearRecords();
    }

    /// Seconds since the wardrobe was built.
    double sinceBuild() const { return engine::Director::instance().getTotalTime() - builtAt; }
    void advanceTo(double secondsSinceBuild) { game.advance(secondsSinceBuild - sinceBuild()); }

    void tapItem(int tag) {
        const engine::Point at = kItemAt.at(tag);
        game.tap(at.x, at.y);
    }
    void tapAt(engine::Point design) { game.tap(design.x, design.y); }

    GameHarness game;
    Phase3_Dressup* screen = nullptr;
    double builtAt = 0;
};
