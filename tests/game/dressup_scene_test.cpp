// The wardrobe's scene: what it opens on, the princess rebuilt from a carried-over look, the
// category buttons and page arrows, the eyes and the back key.
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "dressup_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the wardrobe scene the way a player would and checks the result on the scene's own nodes,
// on the look kept in globals such as dress, hair and shoesNo, and on the recorded sound effects.
// Each test enters through a DressUp fixture, whose screen member is the scene under test; taps
// are given in design coordinates or aimed at a node. The lists are hidden by parking their layers
// at 10000, 10000, so positions and the matching shown flags tell which one is open. Time moves
// only when a test advances it, so checks on wiggles, eyes, blinks and the back key depend on the
// order of advances and taps.
TEST(DressUpScene, OpensOnTheFirstDressPageBesideThePrincess) {
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;

    // The room fills the window.
    EXPECT_EQ(pictureOf(s.background), "phase4_iphone-5.png");
    const engine::Rect room = s.background->boundingBox();
    // The edges are compared with a small tolerance because the box comes out of scaled float
    // arithmetic.
    EXPECT_NEAR(room.minX(), 0, 1e-3);
    EXPECT_NEAR(room.minY(), 0, 1e-3);
    EXPECT_NEAR(room.maxX(), kWindowWidth, 1e-3);
    EXPECT_NEAR(room.maxY(), kWindowHeight, 1e-3);

    struct Button {
        engine::MenuItemImage* item;
        engine::Menu* holder;
        const char* picture;
        float x, y;
        bool enabled;
    };
    // Only the dress button starts with its selected picture and a disabled holder, because its
    // list is the one already open. The done button opens no list and starts enabled like the
    // other three.
    for (const Button& b : {Button{s.dressButton, s.dressHolder, "dress_btn_selected.png", 130, 142.6367f, false},
                            Button{s.hairButton, s.hairHolder, "hair_btn.png", 299.3047f, 143, true},
                            Button{s.accessoriesButton, s.accessoriesHolder, "accessories_btn.png", 461, 143, true},
                            Button{s.shoesButton, s.shoesHolder, "shoes_btn.png", 627, 143, true},
                            Button{s.doneButton, s.doneHolder, "done.png", 670, 943, true}}) {
        SCOPED_TRACE(b.picture);
        // Normal and selected image are the same picture, so a button does not change its look
        // while a finger is on it; the picture changes only with the open category.
        EXPECT_EQ(pictureOf(b.item->getNormalImage()), b.picture);
        EXPECT_EQ(pictureOf(b.item->getSelectedImage()), b.picture);
        EXPECT_FLOAT_EQ(b.item->getScale(), meanScale());
        expectAt(*b.holder, b.x, b.y);
        EXPECT_EQ(b.holder->isEnabled(), b.enabled);
    }

    // An open list sits at 1, 1 and a closed one far outside the window. Nothing is made
    // invisible, so a check of visibility would not notice a list left open.
    expectAt(*s.dressLayer1, 1, 1);
    for (engine::Layer* hidden : {s.dressLayer2, s.hairLayer, s.accessoriesLayer, s.shoesLayer})
        expectAt(*hidden, 10000, 10000);
    // The flags are ints kept beside the layer positions, and both must agree: page 1 of the
    // dresses is shown, everything else is not.
    EXPECT_THAT((std::vector{s.dressPage1Shown, s.dressPage2Shown, s.hairShown, s.accessoriesShown, s.shoesShown}),
                ElementsAre(1, 0, 0, 0, 0));
    EXPECT_EQ(pictureOf(s.dressNextButton->getNormalImage()), "next.png");
    EXPECT_FLOAT_EQ(s.dressPreButton->getScaleX(), -POSX) << "the arrow back is the same picture, mirrored";

    // The princess stands on the right, twice the mean scale, stretched to 3·POSX across.
    expectAt(*s.characterLayer, 180, 0);
    EXPECT_FLOAT_EQ(s.characterLayer->getScaleX(), 3 * POSX);
    EXPECT_FLOAT_EQ(s.characterLayer->getScaleY(), meanScale(2.0f));
    EXPECT_EQ(s.particles->getParent(), s.characterLayer);
    EXPECT_EQ(s.particles->getZOrder(), 1000);
    EXPECT_FLOAT_EQ(s.eyeFollowFactor, 0.009f);

    EXPECT_EQ(Runnnig_View, 3);
    ASSERT_NE(DressUp_Setting, nullptr);
    EXPECT_EQ(DressUp_Setting->getParent(), &s);
    EXPECT_EQ(DressUp_Setting->getZOrder(), 1000);

    // The dress list is on show: its button does nothing.
    d.game.tapNode(*s.dressButton);
    // Every tap that a button accepts plays a sound, so an empty effect list shows that the
    // disabled holder swallowed this one.
    EXPECT_THAT(d.game.effects(), IsEmpty());
}

// Each case sets the globals before the scene is built, checks the princess made from them, then
// touches an empty spot and checks that the choice survived. A value with a picture is kept as it
// was, while one without a picture must have become "nothing chosen" by then.
TEST(DressUpScene, ACarriedOverLookIsWornAndATouchOnNothingKeepsIt) {
    struct Case {
        const char* name;
        std::function<void()> carryIn;
        std::function<void(const Phase3_Dressup&)> check;
        // Nothing chosen is -1 for the dress and the shoes but 0 for the hair.
        int dress, hair, shoesNo; // after a touch on nothing
    };
    // Lips, blush and eye shadow have no sprite at all until one is chosen, so they must be null.
    // Eyes and lashes are needed on any face and fall back to a default picture instead.
    const auto noMakeUp = [](const Phase3_Dressup& s) {
        EXPECT_EQ(s.lipsSprite, nullptr);
        EXPECT_EQ(s.blushSprite, nullptr);
        EXPECT_EQ(s.eyeShadowSprite, nullptr);
        EXPECT_EQ(pictureOf(s.leftEye), "phase4_eye ball.png");
        EXPECT_EQ(pictureOf(s.rightEye), "phase4_eye ball.png");
        expectPiece(s.eyeLashSprite, "phase4_eye-lash.png", 384, 705);
    };
    // Unlike the make-up, the accessories exist from the start and are hidden by opacity 0, so
    // each pointer is valid even when nothing is worn. Hair is switched between two sprites by
    // visibility, and without a chosen pair she still wears Shoes_1.
    const auto noOutfit = [](const Phase3_Dressup& s) {
        expectPiece(s.dressSprite, "phase4_dress.png", 380, 406);
        // The hands lie at 6 over the default dress; a chosen dress moves them to 3, as the dress
        // 3 case shows.
        EXPECT_EQ(s.handLeft->getZOrder(), 6);
        EXPECT_EQ(s.handRight->getZOrder(), 6);
        EXPECT_TRUE(s.hairDefault->isVisible());
        EXPECT_FALSE(s.hairSprite->isVisible());
        EXPECT_EQ(pictureOf(s.shoesSprite), "Shoes_1.png");
        for (const engine::Sprite* piece : {s.earrings, s.crownSprite, s.glaresSprite, s.creamSprite, s.handBagSprite,
                                            s.necklaceSprites[0], s.necklaceSprites[1], s.necklaceSprites[2]})
            EXPECT_EQ(opacityOf(piece), 0) << pictureOf(piece);
    };
    // The cases set only the values they care about and rely on the rest being unset: hair 4
    // expects dress -1 although the case dress 3 ran earlier. Shoes use the number of their shelf
    // item, so 35 shows Shoes_5 (35 - 30). The value -30 also counts as a valid state: it shows
    // Shoes_3 and is still -30 after the touch.
    const Case cases[] = {
        {"nothing chosen", [] {},
         [&](const Phase3_Dressup& s) {
             noMakeUp(s);
             noOutfit(s);
             expectAt(*s.leftEye, 347, 704);
             expectAt(*s.rightEye, 423, 704);
             expectPiece(s.hairDefault, "hair_0.png", 385, 701);
         },
         -1, 0, -1},
        {"dress 3", [] { dress = 3; },
         [](const Phase3_Dressup& s) {
             expectPiece(s.dressSprite, "Dress_3.png", 380, 408);
             // The tag of the worn dress is the dress number itself, the same number its item on
             // the shelf carries.
             EXPECT_EQ(s.dressSprite->getTag(), 3);
             EXPECT_FLOAT_EQ(s.dressSprite->getScaleX(), 1.06f * POSX);
             EXPECT_EQ(s.handLeft->getZOrder(), 3) << "behind the dress";
             EXPECT_EQ(s.handRight->getZOrder(), 3);
         },
         3, 0, -1},
        {"the make-up phase's choices",
         [] {
             lips = 3;
             blush = 9;
             eye_shadow = 2;
             eye_ball = 5;
             eye_lash = 7;
         },
         [](const Phase3_Dressup& s) {
             expectPiece(s.lipsSprite, "phase4_lips_3.png", 386.4961f, 651.0977f);
             ASSERT_NE(s.blushSprite, nullptr);
             EXPECT_EQ(pictureOf(s.blushSprite), "phase4_glow_9.png");
             ASSERT_NE(s.eyeShadowSprite, nullptr);
             EXPECT_EQ(pictureOf(s.eyeShadowSprite), "phase4_eyeShadow_2.png");
             EXPECT_EQ(pictureOf(s.leftEye), "phase3_eyeBall_5.png");
             EXPECT_EQ(pictureOf(s.rightEye), "phase3_eyeBall_5.png");
             expectPiece(s.eyeLashSprite, "phase4_eyeLash_7.png", 384, 705.375f);
         },
         -1, 0, -1},
        {"hair 4", [] { hair = 4; },
         [](const Phase3_Dressup& s) {
             expectPiece(s.hairSprite, "hair_4.png", 388, 701);
             EXPECT_TRUE(s.hairSprite->isVisible());
             EXPECT_FALSE(s.hairDefault->isVisible());
             // Hair tags start at 11, so hair 4 is tagged 10 + 4 = 14, although the global holds
             // plain 4.
             EXPECT_EQ(s.hairSprite->getTag(), 14);
         },
         -1, 4, -1},
        {"shoes 35", [] { shoesNo = 35; },
         [](const Phase3_Dressup& s) { expectPiece(s.shoesSprite, "Shoes_5.png", 382.9688f, 270.8867f); }, -1, 0, 35},
        {"shoes taken off", [] { shoesNo = -30; },
         [](const Phase3_Dressup& s) { EXPECT_EQ(pictureOf(s.shoesSprite), "Shoes_3.png"); }, -1, 0, -30},
        {"necklace 2, crown, glasses",
         [] {
             nacklace = 2;
             crown = 1;
             Glares = 1;
         },
         [](const Phase3_Dressup& s) {
             // The three necklaces are separate sprites and at most the chosen one is opaque:
             // necklace 2 is index 1 and shows Accessories__6.
             EXPECT_EQ(opacityOf(s.necklaceSprites[0]), 0);
             EXPECT_EQ(opacityOf(s.necklaceSprites[1]), 255);
             EXPECT_EQ(pictureOf(s.necklaceSprites[1]), "Accessories__6.png");
             EXPECT_EQ(opacityOf(s.necklaceSprites[2]), 0);
             EXPECT_EQ(opacityOf(s.crownSprite), 255);
             EXPECT_EQ(opacityOf(s.glaresSprite), 255);
             EXPECT_EQ(opacityOf(s.earrings), 0);
             // Ear rings that are not worn must still have their final scale, since showing them
             // is only a matter of opacity.
             EXPECT_FLOAT_EQ(s.earrings->getScaleX(), 0.9f * POSX);
         },
         -1, 0, -1},
        {"values no picture has",
         [] {
             // Each number lies outside the range that has pictures, several of them just past its
             // end: hair 9 follows 8, shoes 30 comes right before 31, necklace 4 follows 3. The
             // scene has to fall back to the plain princess instead of asking for a picture that
             // does not exist.
             dress = 9;
             hair = 9;
             shoesNo = 30;
             lips = -1;
             blush = 10;
             eye_shadow = 10;
             eye_ball = 9;
             eye_lash = 8;
             nacklace = 4;
             crown = 2;
         },
         [&](const Phase3_Dressup& s) {
             noMakeUp(s);
             noOutfit(s);
         },
         -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DressUp d;
        // The setter is handed to enter so that the globals are in place when the scene reads
        // them; setting them afterwards would not change a princess already built.
        d.enter(c.carryIn);
        ASSERT_NE(d.screen, nullptr);
        c.check(*d.screen);
        // The touch hits no item, so any change in the three globals comes from the handling of
        // the touch or of the carried value, not from a new choice. The case with dress 9 and hair
        // 9 ends at -1 and 0 here.
        d.tapAt(kNowhere);
        EXPECT_EQ(dress, c.dress);
        EXPECT_EQ(hair, c.hair);
        EXPECT_EQ(shoesNo, c.shoesNo);
    }
}

// Opens each category in turn within a single scene, so every step also proves that the list
// opened before it was closed again.
TEST(DressUpScene, EachCategoryButtonShowsItsListAlone) {
    struct Case {
        const char* name;
        // Pointers to members let the tables name buttons, layers and flags before a scene exists;
        // they are applied to the live scene with s.*.
        engine::MenuItemImage* Phase3_Dressup::*button;
        engine::Layer* Phase3_Dressup::*layer;
        int Phase3_Dressup::*shown;
    };
    // The dresses come last because their button is disabled while a dress page is open, so
    // another list has to be opened first. Their case also fixes that the button leads to page 1,
    // although the test left the dresses from page 2.
    const Case cases[] = {
        {"hair", &Phase3_Dressup::hairButton, &Phase3_Dressup::hairLayer, &Phase3_Dressup::hairShown},
        {"accessories", &Phase3_Dressup::accessoriesButton, &Phase3_Dressup::accessoriesLayer,
         &Phase3_Dressup::accessoriesShown},
        {"shoes", &Phase3_Dressup::shoesButton, &Phase3_Dressup::shoesLayer, &Phase3_Dressup::shoesShown},
        {"dresses again", &Phase3_Dressup::dressButton, &Phase3_Dressup::dressLayer1, &Phase3_Dressup::dressPage1Shown},
    };
    struct Button {
        engine::MenuItemImage* Phase3_Dressup::*item;
        engine::Menu* Phase3_Dressup::*holder;
        const char* normal;
        const char* selected;
    };
    const Button buttons[] = {
        {&Phase3_Dressup::dressButton, &Phase3_Dressup::dressHolder, "dress_btn.png", "dress_btn_selected.png"},
        {&Phase3_Dressup::hairButton, &Phase3_Dressup::hairHolder, "hair_btn.png", "hair_btn_selected.png"},
        {&Phase3_Dressup::accessoriesButton, &Phase3_Dressup::accessoriesHolder, "accessories_btn.png",
         "accessories_btn_selected.png"},
        {&Phase3_Dressup::shoesButton, &Phase3_Dressup::shoesHolder, "shoes_btn.png", "shoes_btn_selected.png"},
    };
    // The order of layers must match the order of flags below, because the loop uses a single
    // index for both. Index 2, for example, is hairLayer and hairShown.
    engine::Layer* Phase3_Dressup::*const layers[] = {&Phase3_Dressup::dressLayer1, &Phase3_Dressup::dressLayer2,
                                                      &Phase3_Dressup::hairLayer, &Phase3_Dressup::accessoriesLayer,
                                                      &Phase3_Dressup::shoesLayer};
    int Phase3_Dressup::*const flags[] = {&Phase3_Dressup::dressPage1Shown, &Phase3_Dressup::dressPage2Shown,
                                          &Phase3_Dressup::hairShown, &Phase3_Dressup::accessoriesShown,
                                          &Phase3_Dressup::shoesShown};

    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    d.tapAt(kPageArrow); // from the second dress page: both dress pages give way
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the records first makes the single tap sound belong to this tap and not to an
        // earlier one.
        d.game.clearRecords();
        d.game.tapNode(*(s.*c.button));
        EXPECT_THAT(d.game.effects(), ElementsAre("Tap button.mp3"));
        // All five layers are checked, not just the new one, so a list that stays open beside it
        // fails the test. Exactly one index is the target.
        for (std::size_t i = 0; i < std::size(layers); ++i) {
            const bool target = layers[i] == c.layer;
            if (target)
                expectAt(*(s.*layers[i]), 1, 1);
            else
                expectAt(*(s.*layers[i]), 10000, 10000);
            EXPECT_EQ(s.*flags[i], target ? 1 : 0) << "shown flag " << i;
        }
        // The open category is the one with the selected picture and the disabled holder; the
        // other three must have gone back to their normal picture and be enabled.
        for (const Button& b : buttons) {
            const char* picture = b.item == c.button ? b.selected : b.normal;
            EXPECT_EQ(pictureOf((s.*b.item)->getNormalImage()), picture);
            EXPECT_EQ(pictureOf((s.*b.item)->getSelectedImage()), picture);
            EXPECT_EQ((s.*b.holder)->isEnabled(), b.item != c.button) << picture;
        }
        // Its own button again: nothing.
        d.game.clearRecords();
        d.game.tapNode(*(s.*c.button));
        EXPECT_THAT(d.game.effects(), IsEmpty());
    }
}

// The same point is tapped twice: on page 1 it turns forward, on page 2 it turns back. The arrows
// therefore have to take effect in the same place, each only while its own page is on show.
TEST(DressUpScene, ThePageArrowsTurnTheDressPagesAndLeaveTheButtonsAlone) {
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn == 0 ? "next" : "back");
        d.game.clearRecords();
        d.tapAt(kPageArrow);
        EXPECT_THAT(d.game.effects(), ElementsAre("Tap button.mp3"));
        engine::Layer* shown = turn == 0 ? s.dressLayer2 : s.dressLayer1;
        engine::Layer* hidden = turn == 0 ? s.dressLayer1 : s.dressLayer2;
        expectAt(*shown, 1, 1);
        expectAt(*hidden, 10000, 10000);
        EXPECT_EQ(s.dressPage2Shown, turn == 0 ? 1 : 0);
        EXPECT_EQ(s.dressPage1Shown, turn == 0 ? 0 : 1);
        // Both pages belong to the dress category, so turning a page must leave the dress button
        // selected and disabled.
        EXPECT_EQ(pictureOf(s.dressButton->getNormalImage()), "dress_btn_selected.png");
        EXPECT_FALSE(s.dressHolder->isEnabled());
    }
}

// Each item answers a tap at its place; the heads, accessories and shoes stand on the boards of
// their shelves, below those places, and answer a finger just above the board too.
TEST(DressUpScene, EveryItemAnswersATapAtItsPlaceAndWhereItStands) {
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    // One list of items, with the action that opens it and what a touch should find there.
    struct Shelf {
        const char* name;
        std::function<void()> open;
        // A reference into the live scene, so d and s must outlive the shelves.
        const std::vector<engine::Sprite*>& items;
        std::vector<int> tags;     // in the order a touch tests them
        std::vector<float> boards; // design y of each board's middle, bottom up
    };
    // Tags tell the categories apart: 1 to 8 are dresses, 11 to 18 hair, 21 to 28 accessories and
    // 31 to 38 shoes. The dress pages are not in number order; page 1 is tested as 3, 2, 1, 4. The
    // shelves are opened one after another in the same scene, so their order here is also the
    // order of the taps on the arrow and the category buttons.
    const Shelf shelves[] = {
        {"dress page 1", [] {}, s.dressItems1, {3, 2, 1, 4}, {}},
        {"dress page 2", [&] { d.tapAt(kPageArrow); }, s.dressItems2, {6, 8, 7, 5}, {}},
        {"hair",
         [&] { d.game.tapNode(*s.hairButton); },
         s.hairItems,
         {11, 12, 13, 14, 15, 16, 17, 18},
         {322, 467.168f, 605.3438f, 741.7617f}},
        {"accessories",
         [&] { d.game.tapNode(*s.accessoriesButton); },
         s.accessoryItems,
         {21, 22, 23, 24, 25, 26, 27, 28},
         {394.168f, 557.3438f, 725.7617f}},
        {"shoes",
         [&] { d.game.tapNode(*s.shoesButton); },
         s.shoesItems,
         {31, 32, 33, 34, 35, 36, 37, 38},
         {344, 470.168f, 605.3438f, 741.7617f}},
    };
    for (const Shelf& shelf : shelves) {
        SCOPED_TRACE(shelf.name);
        shelf.open();
        // Stops here on a different length, because the loop indexes both vectors with the same i.
        ASSERT_EQ(shelf.items.size(), shelf.tags.size());
        for (std::size_t i = 0; i < shelf.items.size(); ++i) {
            EXPECT_EQ(shelf.items[i]->getTag(), shelf.tags[i]);
            const engine::Point at = kItemAt.at(shelf.tags[i]);
            std::vector<engine::Point> taps = {at};
            // Boards are listed from the bottom up, so searching from the back finds the highest
            // one that is still below the item. For a hair item placed at y 650 that would be the
            // board at 605.3438, and the second tap would go to 613.3438.
            const auto board =
                std::find_if(shelf.boards.rbegin(), shelf.boards.rend(), [&](float b) { return b < at.y; });
            // Dresses have no boards, so the search finds nothing and they get a single tap at
            // their place.
            if (board != shelf.boards.rend()) taps.push_back({at.x, *board + 8});
            for (const engine::Point tap : taps) {
                d.tapAt(tap);
                // A tapped item wiggles, which makes a running action the sign of who answered.
                // Checking every item on the shelf also catches a neighbour that answers in its
                // place.
                for (const engine::Sprite* item : shelf.items)
                    EXPECT_EQ(item->getNumberOfRunningActions() > 0, item == shelf.items[i])
                        << "tapped " << shelf.tags[i] << " at y " << tap.y << ", item " << item->getTag() << " wiggles";
                // The wait has to outlast the wiggle. Otherwise an action left from this tap would
                // be taken for an answer to the next one.
                d.game.advance(0.35); // the wiggle ends
                EXPECT_EQ(shelf.items[i]->getRotation(), 0.0f);
            }
        }
    }
}

// With today's art no two items overlap; made to, the first in the list takes the tap alone.
TEST(DressUpScene, WhereTwoItemsOverlapOnlyTheFirstAnswers) {
    struct Case {
        const char* name;
        int first, second;
        // Points at the global that a tap on the first item sets.
        const int* firstValue;
        // Null where both items write the same global: necklaces 2 and 3 share nacklace, so there
        // is no second value that should have stayed 0.
        const int* secondValue;
    };
    for (const Case& c : {Case{"ear rings over ice cream", 21, 24, &ear_ring, &cream},
                          Case{"glasses over ice cream", 23, 24, &Glares, &cream},
                          Case{"necklace 2 over necklace 3", 26, 27, &nacklace, nullptr}}) {
        SCOPED_TRACE(c.name);
        DressUp d;
        d.enter();
        d.game.tapNode(*d.screen->accessoriesButton);
        const auto& items = d.screen->accessoryItems;
        // Accessory tags run from 21 in list order, so tag 24 is found at index 3.
        engine::Sprite* first = items[static_cast<std::size_t>(c.first - 21)];
        engine::Sprite* second = items[static_cast<std::size_t>(c.second - 21)];
        // Only the second item is enlarged, until its box reaches over the first; the first keeps
        // its usual size and place.
        second->setScale(4 * POSX);
        const engine::Rect a = first->boundingBox();
        const engine::Rect b = second->boundingBox();
        // The middle of the shared area: the larger of the two left edges and the smaller of the
        // two right edges are averaged, and the same is done for y. Boxes spanning x 100 to 200
        // and 150 to 400 would give (150 + 200) / 2 = 175.
        const engine::Point inBoth{(std::max(a.minX(), b.minX()) + std::min(a.maxX(), b.maxX())) / 2,
                                   (std::max(a.minY(), b.minY()) + std::min(a.maxY(), b.maxY())) / 2};
        // Without a real overlap the averaged point would miss at least one box and the test would
        // prove nothing, so it stops.
        ASSERT_TRUE(a.containsPoint(inBoth) && b.containsPoint(inBoth));
        // Bounding boxes are in the space of the parent layer. The point is taken to window space
        // first and then divided by POSX and POSY, because tapAt expects design coordinates.
        const engine::Point world = first->getParent()->convertToWorldSpace(inBoth);
        d.tapAt({world.x / POSX, world.y / POSY});
        // The ear rings and glasses are simple flags that become 1, while nacklace stores which
        // necklace is worn, 2 for tag 26.
        EXPECT_EQ(*c.firstValue, c.first == 26 ? 2 : 1);
        if (c.secondValue) {
            EXPECT_EQ(*c.secondValue, 0);
        }
        EXPECT_EQ(second->getNumberOfRunningActions(), 0u) << "the second did not wiggle";
    }
}

// A finger held high on the screen pulls both eyes a little towards it; moving it down to her feet
// or lifting it lets them glide back to their rest positions.
TEST(DressUpScene, TheEyesFollowTheFingerAboveHerFeetAndGoHome) {
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    const engine::Point leftHome = designPoint(347, 704);
    const engine::Point rightHome = designPoint(423, 704);
    EXPECT_EQ(s.leftEyeHome, leftHome);
    EXPECT_EQ(s.rightEyeHome, rightHome);

    d.game.touchDown(620, 600);
    d.game.frames(1);
    d.game.touchMove(700, 900);
    d.game.frames(1);
    const engine::Point finger = designPoint(700, 900);
    // Each eye moves 0.009 of the way from its own home to the finger. For the left eye that is
    // 353 * 0.009 = 3.177 design units to the right and 196 * 0.009 = 1.764 up, so the eyes shift
    // slightly and by different amounts.
    expectEyesAt(s, leftHome + (finger - leftHome) * 0.009f, rightHome + (finger - rightHome) * 0.009f);

    // At her feet the eyes go home in 0.2 s.
    d.game.touchMove(700, 240);
    // Half of the glide: the eye must still be on its way, which rules out a jump. The next 0.15 s
    // bring the total to 0.25 s, past the end of the 0.2 s.
    d.game.advance(0.1);
    EXPECT_NE(s.leftEye->getPosition(), leftHome);
    d.game.advance(0.15);
    expectEyesAt(s, leftHome, rightHome);

    // Lifting the finger sends them home as well.
    d.game.touchMove(100, 900);
    d.game.frames(1);
    // Proves that the eye has left home again; without this the check after the lift could pass
    // with eyes that never moved.
    EXPECT_NE(s.rightEye->getPosition(), rightHome);
    d.game.touchUp(100, 900);
    d.game.advance(0.25);
    expectEyesAt(s, leftHome, rightHome);
}

TEST(DressUpScene, SheBlinksEveryThreeSeconds) {
    DressUp d;
    d.enter();
    const Phase3_Dressup& s = *d.screen;
    // Each blink is asked for 3 s ahead: the first shows 6 s after the build, then every 3 s.
    for (double blink : {6.0, 9.0, 12.0}) {
        SCOPED_TRACE(testing::Message() << "blink at " << blink << " s");
        // Three samples around each blink: just before it, in the middle of it and after it. At 6
        // s these are 5.95, 6.2 and 6.45 s, and the closed eyes and the lashes must always be
        // opposite, one at 255 and the other at 0.
        d.advanceTo(blink - 0.05);
        EXPECT_EQ(s.blinkSprite->getOpacity(), 0);
        EXPECT_EQ(s.eyeLashSprite->getOpacity(), 255);
        d.advanceTo(blink + 0.2);
        EXPECT_EQ(s.blinkSprite->getOpacity(), 255);
        EXPECT_EQ(s.eyeLashSprite->getOpacity(), 0);
        d.advanceTo(blink + 0.45);
        EXPECT_EQ(s.blinkSprite->getOpacity(), 0);
        EXPECT_EQ(s.eyeLashSprite->getOpacity(), 255);
    }
}

// Brackets the moment the back key starts to work: pressed just before it, the key does nothing;
// pressed just after it, when the greeting has been played, it leads to the level screen.
TEST(DressUpScene, TheBackKeyWorksFromTheGreetingOn) {
    DressUp d;
    d.enter();
    d.advanceTo(kDressUpBackKeyOnSeconds - kSettleSeconds);
    d.game.back();
    d.game.frames(1);
    EXPECT_EQ(d.game.screen(), "Phase3_Dressup");
    EXPECT_THAT(d.game.effects(), IsEmpty());

    // advanceTo takes a time on the scene's clock, not a duration, so this continues from the
    // first press up to just past the switch.
    d.advanceTo(kDressUpBackKeyOnSeconds + kSettleSeconds);
    EXPECT_THAT(d.game.effects(), ElementsAre("TIME TO DRESS UP.mp3"));
    d.game.back();
    d.game.frames(1);
    EXPECT_EQ(d.game.screen(), "Level_Screen");
    // Leaving must also cut off sounds still playing, such as the greeting, so the audio record is
    // searched for the call that stops all effects.
    const auto& calls = d.game.audio().getCalls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const engine::RecordingAudio::Call& c) {
        return c.op == engine::RecordingAudio::Op::StopAllEffects;
    }));
}
