// The make-up table's thumbnails: putting make-up on and taking it off, the lists in the tray,
// the guards on taps, the compliments and the count that ends the phase.
#include "PictureNames.h"
#include "ScreenTimings.h"
#include "SettingPanel.h"
#include "counting.h"
#include "makeup_fixture.h"

#include <engine/director.h>
#include <engine/particle_system.h>
#include <gmock/gmock.h>

#include <algorithm>

using ::testing::Contains;
using ::testing::Not;

namespace {

using P = Phase3_Make_Up;

// The sparkles the layer holds.
std::vector<engine::ParticleSystem*> sparkles(const P& phase) {
    // Matches by type among the layer's direct children, so a particle system nested deeper is not
    // counted. The pointers are borrowed from the layer and go stale once a played-out system is
    // removed.
    std::vector<engine::ParticleSystem*> found;
    for (const auto& child : phase.getChildren())
        if (auto* system = dynamic_cast<engine::ParticleSystem*>(child.get())) found.push_back(system);
    return found;
}

// The princess's layer a category changes.
engine::Sprite* layerOf(const P& phase, int category) {
    // Eye colour changes two sprites. The left one stands for the category here, and the caller
    // checks the right one itself. Blush falls to the default, so any unknown number gives the
    // blush sprite too.
    switch (category) {
    case P::Hair: return phase.hairSprite;
    case P::EyeColor: return phase.leftEye;
    case P::Lips: return phase.lipsSprite;
    case P::EyeLash: return phase.eyeLashSprite;
    case P::EyeShadow: return phase.eyeShadowSprite;
    default: return phase.blushSprite;
    }
}

// Compared with the recorded effects as whole strings, so the spaces before some of the extensions
// are part of the names. A line missing here would go uncounted.
const std::vector<std::string> kCompliments = {
    "AW I LOVE THAT 1 .mp3",
    "WONDERFUL.mp3",
    "GREAT CHOICE .mp3",
    "BEAUTIFUL.mp3",
    "I LOVED IT .mp3",
    "GOOD 1 .mp3",
    "AW THAT LOOKS GOOD ON ME .mp3",
    "THAT'S A LOVELY 1.mp3",
};

// The compliment lines played since the last clear.
std::vector<std::string> compliments(GameHarness& game) {
    // Keeps repeats and playing order, so the size of the result is the number of compliments
    // spoken.
    std::vector<std::string> said;
    for (const std::string& effect : game.effects())
        if (std::find(kCompliments.begin(), kCompliments.end(), effect) != kCompliments.end()) said.push_back(effect);
    return said;
}

} // namespace

// Each category goes through the same round: open the list, tap a thumbnail, check look, picture
// and sparkle, then tap the same thumbnail again. Every round ends with the item off, so the
// categories do not depend on each other.
TEST_F(MakeUpTest, ATapPutsAnItemOnAndASecondTapTakesItOff) {
    struct Case {
        int category;
        int n;
        const char* worn;
        bool offShown; // her own picture 0 stays on show; otherwise the layer goes
        bool offWiggles;
    };
    // The two flags vary independently. Eye shadow hides its layer when taken off yet its
    // thumbnail still wiggles, while lips and blush hide theirs without a wiggle.
    const Case cases[] = {
        {P::Hair, 7, "hair (%d).png", true, true},
        {P::EyeColor, 4, "Eye (%d).png", true, true},
        {P::Lips, 5, "Lips (%d).png", false, false},
        {P::EyeLash, 4, "eye lesh (%d).png", true, true},
        {P::EyeShadow, 8, "Eye shedow (%d).png", false, true},
        {P::Blush, 6, "glow (%d).png", false, false},
    };
    for (const Case& c : cases) {
        const CategoryInfo& info = categoryInfo(c.category);
        SCOPED_TRACE(info.name);
        open(c.category);
        engine::Sprite* shownOn = layerOf(*phase, c.category);
        engine::MenuItemImage* thumb = item(c.category, c.n);
        // Read before the tap because putting an item on can move the layer. Eye shadow 8 moves it
        // from design point (317, 581) to (315, 587), and the sparkle is expected at the first of
        // these.
        engine::Point sparkleAt = shownOn->getPosition();
        // Hair sparkles 150 design units above its sprite's position. Eye colour sparkles 100 to
        // the right of the left eye, since that is the sprite measured.
        if (c.category == P::Hair) sparkleAt = sparkleAt + engine::Point(0, POSY * 150);
        if (c.category == P::EyeColor) sparkleAt = sparkleAt + engine::Point(POSX * 100, 0);

        game.clearRecords();
        game.tapNode(*thumb);
        EXPECT_EQ(*info.look, c.n);
        EXPECT_EQ(pictureOf(shownOn), numberedPicture(c.worn, c.n));
        EXPECT_TRUE(shownOn->isVisible());
        if (c.category == P::EyeColor) {
            EXPECT_EQ(pictureOf(phase->rightEye), numberedPicture(c.worn, c.n));
        }
        EXPECT_THAT(game.effects(), Contains("make up sparkle.mp3"));
        // Stops the test here if there is no sparkle, because front() on an empty vector is
        // undefined. Exactly one also shows that the previous category's sparkle has gone.
        ASSERT_EQ(sparkles(*phase).size(), 1u);
        const engine::ParticleSystem* sparkle = sparkles(*phase).front();
        EXPECT_EQ(sparkle->getZOrder(), 150);
        EXPECT_NEAR(sparkle->getPositionX(), sparkleAt.x, 0.01f);
        EXPECT_NEAR(sparkle->getPositionY(), sparkleAt.y, 0.01f);
        EXPECT_FLOAT_EQ(sparkle->getScale(), c.category == P::EyeColor ? meanScale() : 1.0f);
        EXPECT_GT(thumb->getNumberOfRunningActions(), 0u) << "the thumbnail wiggles";
        // Long enough for both the sparkle and the wiggle to finish. The action count after the
        // second tap can then come only from that tap.
        game.advance(2.0);
        EXPECT_TRUE(sparkles(*phase).empty()) << "a played-out sparkle is removed";
        EXPECT_EQ(thumb->getRotation(), 0);

        // Without this the first tap's sparkle sound would still be on record and the
        // Not(Contains) check below would fail.
        game.clearRecords();
        game.tapNode(*thumb);
        EXPECT_EQ(*info.look, 0);
        // Look 0 means nothing chosen. Hair, eyes and lashes then show picture 0, whereas lips,
        // shadow and blush have no bare picture to show and are hidden.
        EXPECT_EQ(shownOn->isVisible(), c.offShown);
        if (c.offShown) {
            EXPECT_EQ(pictureOf(shownOn), numberedPicture(c.worn, 0));
        }
        EXPECT_THAT(game.effects(), Contains("Tap button.mp3"));
        EXPECT_THAT(game.effects(), Not(Contains("make up sparkle.mp3")));
        EXPECT_TRUE(sparkles(*phase).empty());
        EXPECT_EQ(thumb->getNumberOfRunningActions() > 0, c.offWiggles);
        // The same wait as in tapItem: the layer must take touches again before the next category
        // can be opened.
        game.advance(0.75);
    }
    // Hair styles have different places: style 3 sits at x 326 + 2 = 328, for instance. Taking
    // hair off has to restore the x of picture 0 as well as the picture.
    EXPECT_EQ(phase->hairSprite->getPositionX(), POSX * 326) << "her own hair sits at its own place";
}

TEST_F(MakeUpTest, DraggingTheListBringsItsFirstItemsInAndEyeShadowSitsByItsOwnTable) {
    open(P::EyeShadow);
    game.touchDown(600, 850); // beside the thumbnails, inside the list
    // Eleven moves of 50 units carry the finger from 850 down to 300. Each gets its own frame, so
    // the list follows a drag and not one jump.
    for (float y = 800; y >= 300; y -= 50) {
        game.touchMove(600, y);
        game.frames(1);
    }
    game.touchUp(600, 300);
    game.advance(1.0);
    EXPECT_EQ(eye_shadow, 0) << "a drag beside the thumbnails puts nothing on";
    // 900 is the upper edge of the band in which thumbnails take taps. Item 1 must have come below
    // it before the cases can tap it.
    ASSERT_LT(designCentre(*item(P::EyeShadow, 1)).y, 900);

    // The lift is about -12.2 window points. It is added after the design point has been
    // converted, so it must not be scaled again.
    const float m = meanScale(), lift = -44 / 3.6f;
    struct Case {
        int n;
        engine::Point at;
        float scale;
    };
    // Shadows 1 and 5 share a place but not a scale, so the two values have to be checked
    // separately. Each case picks a shadow other than the one worn, which makes every tap a
    // put-on.
    const Case cases[] = {
        {1, designPoint(317, 581), m},         {2, designPoint(315, 587), 1.06f * m},
        {7, designPoint(313, 582), 1.06f * m}, {8, designPoint(315, 587), 1.06f * m},
        {5, designPoint(317, 581), 1.06f * m},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "eye shadow " << c.n);
        engine::MenuItemImage* thumb = item(P::EyeShadow, c.n);
        // 300 is the band's lower edge; a thumbnail below it would ignore the tap. The upward drag
        // mirrors the first one, 550 units from 300 to 850.
        if (designCentre(*thumb).y < 300) { // the first ones came in, the last ones went out: drag back
            game.touchDown(600, 300);
            for (float y = 350; y <= 850; y += 50) {
                game.touchMove(600, y);
                game.frames(1);
            }
            game.touchUp(600, 850);
            game.advance(1.0);
        }
        tapItem(P::EyeShadow, c.n);
        ASSERT_EQ(eye_shadow, c.n);
        EXPECT_NEAR(phase->eyeShadowSprite->getPositionX(), c.at.x, 0.01f);
        EXPECT_NEAR(phase->eyeShadowSprite->getPositionY(), c.at.y + lift, 0.01f);
        EXPECT_FLOAT_EQ(phase->eyeShadowSprite->getScale(), c.scale);
    }
}

// The finger's height on lifting decides whether a tap counts, together with the distance
// travelled since touching down. Travel of 199 and 201 points is accepted and exactly 200 is not,
// so the distance rule is an equality and not a limit.
TEST(MakeUpItems, AReleaseCountsOnlyInsideTheListsBandAndNotExactly200PointsLower) {
    struct Case {
        const char* name;
        int n;        // the blush thumbnail touched
        float downY;  // design units
        float travel; // window points the finger moves down before lifting
        bool putsOn;
    };
    // Blush 9 spans the band's lower edge (300), blush 5 its upper edge (900).
    const Case cases[] = {
        {"released at 299", 9, 299, 0, false},
        {"released at 301", 9, 301, 0, true},
        {"released at 899", 5, 899, 0, true},
        {"released at 901", 5, 901, 0, false},
        {"199 points lower", 5, designY(473.5f), 199, true},
        {"exactly 200 points lower", 5, designY(473.5f), 200, false},
        {"201 points lower", 5, designY(473.5f), 201, true},
    };
    // A new game for each case, so neither a scrolled list nor blush put on by the case before can
    // affect the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        auto* phase = dynamic_cast<P*>(game.enterPhase(Phase::MakeUp));
        ASSERT_NE(phase, nullptr);
        // Blush is category 6, and with two buttons to a page (6 - 1) / 2 gives page index 2: two
        // turns from the first page.
        for (int turn = 0; turn < 2; ++turn) {
            game.tapNode(*phase->nextItem);
            game.advance(0.6);
        }
        game.tapNode(*phase->blushButton);
        game.advance(1.2);
        // Only x comes from the thumbnail. The height comes from the case, so that the touch lands
        // just inside or just outside the band's edge.
        const float x = designCentre(*phase->blushItems.at(static_cast<std::size_t>(c.n - 1))).x;

        game.touchDown(x, c.downY);
        game.frames(1);
        // Travel is in window points but touches are given in design units, hence the conversion.
        // With travel 0 the finger lifts where it went down.
        const float upY = c.downY - designY(c.travel);
        if (c.travel > 0) { // the list follows the finger
            game.touchMove(x, c.downY - designY(c.travel / 2));
            game.frames(1);
            game.touchMove(x, upY);
            game.frames(1);
        }
        game.touchUp(x, upY);
        game.frames(1);
        EXPECT_EQ(blush, c.putsOn ? c.n : 0);
    }
}

TEST(MakeUpItems, ThumbnailsWaitOneSecondAfterTheListsAreBuilt) {
    // Taps at whole frames around the second: the last frame before it and the first after.
    for (auto [frames, taken] : {std::pair{59, false}, {61, true}}) {
        SCOPED_TRACE(testing::Message() << frames << " frames after the lists");
        GameHarness game;
        game.launchToTitle();
        engine::Director::instance().replaceScene(P::scene()); // no fade, so a finger can reach it
        P* phase = nullptr;
        // The layer and its lists appear some frames after the scene is replaced. The loop stops
        // at the first frame that has the hair menu, and the wait is counted from there.
        for (int i = 0; i < 5 && !(phase && phase->hairMenu); ++i) {
            game.frames(1);
            phase = game.layer<P>();
        }
        ASSERT_TRUE(phase && phase->hairMenu);
        // For 59 this runs 57 frames and the finger lifts on frame 59, just under a second; for 61
        // it lifts just over.
        game.frames(frames - 2); // tapNode lifts the finger two frames on
        game.tapNode(*phase->hairItems.at(5));
        EXPECT_EQ(hair, taken ? 6 : 0);
    }
}

TEST(MakeUpItems, ThumbnailsWaitAfterACategoryTap) {
    // At 60 frames a second the wait ends between 0.78 s and 0.82 s after the button.
    for (auto [frames, taken] : {std::pair{47, false}, {49, true}}) {
        SCOPED_TRACE(testing::Message() << frames << " frames after the eye-colour button");
        GameHarness game;
        auto* phase = dynamic_cast<P*>(game.enterPhase(Phase::MakeUp));
        ASSERT_NE(phase, nullptr);
        game.tapNode(*phase->eyeColorButton);
        game.frames(frames - 2);
        game.tapNode(*phase->eyeColorItems.at(1)); // eyes 3, on its way up through the band
        EXPECT_EQ(eye_ball, taken ? 3 : 0);
    }
}

// A use is the first thumbnail tap after a category is opened, whether it puts the item on or
// takes it off. Opening alone counts nothing, further taps in the same visit add nothing, and hair
// counts once a scene.
TEST(MakeUpCounting, SixCountedUsesCompleteThePhaseOnce) {
    struct Step {
        int category; // 0: a tap on a thumbnail of the list on show
        int n;
    };
    // Categories are numbered from 1, so 0 is free to mark a plain tap.
    constexpr int kTap = 0;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int used;
    };
    // On the sixth use the count jumps to 10, which is why completed cases expect 10 and not 6. In
    // the case that returns to lips, lips 5 goes on (1), lashes 4 go on (2), and lips 5 comes off
    // again (3). Lips and lashes opened in turn, three times each, also reach six.
    const Case cases[] = {
        {"hair, open from the start, three taps", {{kTap, 5}, {kTap, 6}, {kTap, 5}}, 1},
        {"hair again after its button: still once a scene", {{kTap, 5}, {P::Hair, 0}, {kTap, 6}}, 1},
        {"lips twice in one visit", {{P::Lips, 0}, {kTap, 5}, {kTap, 6}}, 1},
        {"lips, lashes, lips again (taking off counts)",
         {{P::Lips, 0}, {kTap, 5}, {P::EyeLash, 0}, {kTap, 4}, {P::Lips, 0}, {kTap, 5}},
         3},
        {"a category opened but not used", {{P::Blush, 0}, {P::EyeShadow, 0}, {kTap, 6}}, 1},
        {"six uses: complete",
         {{kTap, 5},
          {P::EyeColor, 0},
          {kTap, 4},
          {P::Lips, 0},
          {kTap, 5},
          {P::EyeLash, 0},
          {kTap, 4},
          {P::EyeShadow, 0},
          {kTap, 6},
          {P::Blush, 0},
          {kTap, 6}},
         10},
        {"six uses of three categories: complete",
         {{P::Lips, 0},
          {kTap, 5},
          {P::EyeLash, 0},
          {kTap, 4},
          {P::Lips, 0},
          {kTap, 6},
          {P::EyeLash, 0},
          {kTap, 5},
          {P::Lips, 0},
          {kTap, 7},
          {P::EyeLash, 0},
          {kTap, 6}},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        auto* phase = dynamic_cast<P*>(game.enterPhase(Phase::MakeUp));
        ASSERT_NE(phase, nullptr);
        // Before any button the hair list is the one on show.
        const auto tapThumbnail = [&](int n) {
            // currentCategory is 0 until a button is tapped, and categoryInfo(0) would read before
            // the table. Raising it to Hair selects the list that is on show at the start.
            const CategoryInfo& info = categoryInfo(std::max<int>(P::Hair, phase->currentCategory));
            game.tapNode(*(phase->*info.items).at(static_cast<std::size_t>(n - info.firstItem)));
            game.advance(0.75);
        };
        for (const Step& step : c.steps) {
            if (step.category == kTap) {
                tapThumbnail(step.n);
                continue;
            }
            const int page = (step.category - 1) / 2;
            // The index is read again after every turn, so this works in both directions. The 0.6
            // s lets each slide end before the next arrow tap.
            while (phase->pageIndex != page) {
                game.tapNode(phase->pageIndex < page ? *phase->nextItem : *phase->prevItem);
                game.advance(0.6);
            }
            game.tapNode(*(phase->*categoryInfo(step.category).button));
            game.advance(1.2);
        }
        EXPECT_EQ(phase->usedCount, c.used);
        EXPECT_EQ(Menu_Open_Close, c.used == 10 ? 2 : 1) << "the panel opens on completion only";
    }
}

class MakeUpCompletion : public MakeUpTest {
protected:
    /// Five counted uses; the next one completes the phase.
    void useFive() {
        // Needs no open(), because the hair list is on show when the scene starts.
        tapItem(P::Hair, 5);
        for (int category : {P::EyeColor, P::Lips, P::EyeLash, P::EyeShadow}) {
            open(category);
            tapItem(category, 7);
        }
        // Blush is opened but not used, so the count stays at five and the caller's next blush tap
        // is the sixth use.
        open(P::Blush);
        ASSERT_EQ(phase->usedCount, 5);
    }

    // Call this last in a test: it ends by leaving the make-up scene, after which phase and the
    // panel must not be used.
    void expectPulsingMenuButton() {
        SettingPanel* panel = setting_makeup.get();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Menu_Open_Close, 2);
        EXPECT_TRUE(panel->menuHolder->isTouchEnabled());
        // Both start outside the range of the pulse, so the first frame replaces them.
        float low = 10, high = 0;
        for (int i = 0; i < 90; ++i) { // one and a half rounds of the pulse
            game.frames(1);
            low = std::min(low, panel->menuItem->getScale());
            high = std::max(high, panel->menuItem->getScale());
        }
        EXPECT_NEAR(low, meanScale(0.8f), 0.01f);
        EXPECT_NEAR(high, meanScale(0.9f), 0.01f);
        game.tapNode(*panel->menuItem);
        game.frames(1);
        EXPECT_EQ(game.screen(), "Level_Screen") << "the pulsing button leads back to the chooser";
    }
};

TEST_F(MakeUpCompletion, WithThePanelClosedItOpensAndItsMenuButtonPulses) {
    useFive();
    // The tap's own 0.75 s and the half second below together give the panel time to open.
    tapItem(P::Blush, 6);
    EXPECT_EQ(phase->usedCount, 10);
    game.advance(0.5);
    expectPulsingMenuButton();
}

TEST_F(MakeUpCompletion, WithThePanelOpenItsMenuButtonPulses) {
    useFive();
    // Opened by hand first. Completion must then leave the panel as it is, since toggling it would
    // fold it away.
    game.tapNode(*setting_makeup->settingItem);
    game.advance(kPanelOpenSeconds + kSettleSeconds);
    tapItem(P::Blush, 6);
    EXPECT_EQ(Menu_Open_Close, 2) << "left open";
    expectPulsingMenuButton();
}

TEST_F(MakeUpCompletion, WithThePanelJustClosedItOpensAgainOnceItCanAndThenPulses) {
    useFive();
    game.tapNode(*setting_makeup->settingItem);
    game.advance(kPanelOpenSeconds + kSettleSeconds);
    game.tapNode(*setting_makeup->settingItem); // closing: the panel refuses for 0.8 s
    game.advance(0.1);
    // tapNode and not tapItem, whose 0.75 s wait would use up most of the time in which the panel
    // refuses. The use is counted at once, and the opening has to wait.
    game.tapNode(*item(P::Blush, 6));
    EXPECT_EQ(phase->usedCount, 10);
    game.advance(kPanelCloseSeconds + kPanelOpenSeconds + kSettleSeconds);
    expectPulsingMenuButton();
}

TEST_F(MakeUpCompletion, ALaterUseDoesNotCompleteAgain) {
    useFive();
    tapItem(P::Blush, 6);
    game.advance(1.0);
    game.tapNode(*setting_makeup->settingItem); // the child folds the panel
    game.advance(kPanelCloseSeconds + kSettleSeconds);
    open(P::EyeShadow);
    // Shadow 8 replaces the 7 from useFive(), so this is a real put-on in a newly opened category,
    // which would count if the phase were not already complete.
    tapItem(P::EyeShadow, 8);
    game.advance(1.0);
    EXPECT_EQ(Menu_Open_Close, 1);
    // The pulse is an action on the button, so none running means it was not started again.
    EXPECT_EQ(setting_makeup->menuItem->getNumberOfRunningActions(), 0u);
}

TEST_F(MakeUpTest, EveryFourthPutOnSaysSomethingNiceWhenNoLineIsPlaying) {
    open(P::Lips);
    game.clearRecords();
    // Three different colours, because tapping one twice would take it off and not count as a
    // put-on.
    for (int n : {4, 5, 6}) tapItem(P::Lips, n);
    EXPECT_TRUE(compliments(game).empty());
    tapItem(P::Lips, 7);
    EXPECT_EQ(compliments(game).size(), 1u);
    EXPECT_NE(phase->voiceId, 0u);
    // The compliment starts the category's count afresh, so the next one needs four more put-ons.
    EXPECT_EQ(phase->lipsApplyCount, 0);
    game.advance(2.0); // the longest line is 1.95 s
    EXPECT_EQ(phase->voiceId, 0u);
}

TEST_F(MakeUpTest, AFourthPutOnDuringALineSaysSomethingNiceOnTheNext) {
    open(P::Hair); // its line plays for 2.17 s
    ASSERT_NE(phase->voiceId, 0u);
    game.clearRecords();
    // Each round takes about 0.13 s, two frames for the tap and 0.1 s after it. Four of them
    // following the 1.2 s in open() end near 1.7 s, inside the 2.17 s line.
    for (int n : {5, 6, 7, 8}) {
        game.tapNode(*item(P::Hair, n));
        game.advance(0.1);
    }
    EXPECT_NE(phase->voiceId, 0u) << "still the hair line";
    // The count stays at 4 when the compliment is held back. The fifth put-on then triggers it, so
    // four is a minimum and not an exact match.
    EXPECT_EQ(phase->hairApplyCount, 4);
    EXPECT_TRUE(compliments(game).empty());

    game.advance(1.5);
    ASSERT_EQ(phase->voiceId, 0u);
    // Hair 8 is worn by now, so tapping 5 puts it on and does not take it off.
    tapItem(P::Hair, 5);
    EXPECT_EQ(compliments(game).size(), 1u);
    EXPECT_EQ(phase->hairApplyCount, 0);
}
