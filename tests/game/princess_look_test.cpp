// The dressed princess that the hidden-object room and the photo shoot rebuild from the look
// values the make-up and dress-up phases stored, including the values they store for "nothing"
// or "taken off" and values past the last picture.

#include "GameHarness.h"
#include "GameState.h"
#include "Phase4_HiddenObject.h"
#include "PrincessPieces.h"
#include "ScreenMetrics.h"
#include "photoShoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What one look must produce on screen: file names, positions and stacking, written out in full so
// that the checks don't repeat the builder's own rules.
struct Expected {
    const char* dress;
    engine::Point dressAt;
    // 1 for most dresses; dress 3 is drawn wider, at 1.06 times POSX.
    float dressScaleX; // times POSX
    // 6 puts the hands higher for the plain dress; with a chosen dress they are at 3.
    int handsZ;
    const char* hair;
    engine::Point hairAt;
    const char* eyes;
    const char* lashes;
    engine::Point lashesAt;
    const char* lips; // "" when the piece is not built
    const char* blush;
    const char* eyeShadow;
};

// One set of stored values and the princess they must give. The name goes into the failure trace.
struct Case {
    const char* name;
    Look look;
    Expected want;
};

// clang-format off
const Expected kPlain{"phase4_dress.png", {380, 406}, 1, 6, "hair_0.png", {380, 701}, "phase4_eye ball.png",
                      "phase4_eye-lash.png", {384, 705}, "", "", ""};

// In a look the hair comes first, the lashes third and the dress last. The row past the last
// picture is one above the highest valid value in every place, 9 against 8 for hair or 8 against 7
// for lashes, and must fall back to the plain look. In the row of first pictures, eyes and lips
// start at 2 and the others at 1.
const Case kCases[] = {
    {"nothing chosen", {}, kPlain},
    {"values stored for none or taken off", {-1, -1, -1, -1, -1, -1, -1}, kPlain},
    {"past the last picture", {9, 9, 8, 9, 10, 10, 9}, kPlain},
    {"dress 3 and hair 2",
     {2, 0, 0, 0, 0, 0, 3},
     {"Dress_3.png", {380, 408}, 1.06f, 3, "hair_2.png", {388, 703}, "phase4_eye ball.png", "phase4_eye-lash.png",
      {384, 705}, "", "", ""}},
    {"dress 7 keeps the plain dress's place",
     {0, 0, 0, 0, 0, 0, 7},
     {"Dress_7.png", {380, 406}, 1, 3, "hair_0.png", {380, 701}, "phase4_eye ball.png", "phase4_eye-lash.png",
      {384, 705}, "", "", ""}},
    {"the last picture of everything",
     {8, 8, 7, 8, 9, 9, 8},
     {"Dress_8.png", {378, 406}, 1, 3, "hair_8.png", {388, 703}, "phase3_eyeBall_8.png", "phase4_eyeLash_7.png",
      {384, 705.375f}, "phase4_lips_8.png", "phase4_glow_9.png", "phase4_eyeShadow_9.png"}},
    {"the first picture of everything",
     {1, 2, 1, 2, 1, 1, 1},
     {"Dress_1.png", {380, 407}, 1, 3, "hair_1.png", {388, 703}, "phase3_eyeBall_2.png", "phase4_eyeLash_1.png",
      {384, 705.375f}, "phase4_lips_2.png", "phase4_glow_1.png", "phase4_eyeShadow_1.png"}},
};
// clang-format on

// What the shared builder draws the same on every screen that rebuilds the princess.
void expectPrincess(const PrincessScreen& screen, const Expected& want) {
    expectPiece(screen.dressSprite, want.dress, want.dressAt.x, want.dressAt.y);
    EXPECT_NEAR(screen.dressSprite->getScaleX(), want.dressScaleX * POSX, 1e-5);
    // A chosen dress keeps this size whatever its own picture measures, so its scale and place
    // stay comparable with the plain one.
    EXPECT_EQ(screen.dressSprite->getContentSize(), (engine::Size{320, 400})) << "the plain dress's rectangle";
    EXPECT_EQ(screen.handLeft->getZOrder(), want.handsZ);
    EXPECT_EQ(screen.handRight->getZOrder(), want.handsZ);

    // The plain hair and a chosen style are separate sprites, and the expected file name tells
    // which of the two to look at.
    const bool styled = std::string(want.hair) != "hair_0.png";
    const engine::Sprite* hairPiece = styled ? screen.hairSprite : screen.hairDefault;
    // The other sprite must not have been built, or two heads of hair would lie on top of each
    // other.
    EXPECT_EQ(styled ? screen.hairDefault : screen.hairSprite, nullptr);
    expectPiece(hairPiece, want.hair, want.hairAt.x, want.hairAt.y);

    EXPECT_EQ(pictureOf(screen.leftEye), want.eyes);
    EXPECT_EQ(pictureOf(screen.rightEye), want.eyes);
    expectPiece(screen.eyeLashSprite, want.lashes, want.lashesAt.x, want.lashesAt.y);
    // For these three an empty name means that the piece must not exist, which is what the plain
    // look expects.
    expectOptional(screen.lipsSprite, want.lips);
    expectOptional(screen.blushSprite, want.blush);
    expectOptional(screen.eyeShadowSprite, want.eyeShadow);
    // The blink picture is there from the start but fully transparent.
    EXPECT_EQ(screen.blinkSprite->getOpacity(), 0);
}

} // namespace

TEST(PrincessLook, TheHiddenObjectRoomRebuildsHerFromTheLookValues) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        game.toLevelScreen();
        // The values have to be in place before the phase is entered, because the room reads them
        // while it is built.
        c.look.carryIn();
        game.enterPhaseFromLevel(Phase::HiddenObject);
        auto* room = game.layer<Phase4_HiddenObject>();
        ASSERT_NE(room, nullptr);
        expectPrincess(*room, c.want);
        // One of the two is null, depending on the look, so the check takes the one that was
        // built.
        const engine::Sprite* hairPiece = room->hairSprite ? room->hairSprite : room->hairDefault;
        EXPECT_EQ(hairPiece->getZOrder(), 4);
        EXPECT_EQ(pictureOf(room->earrings), "phase4_earings.png");
        EXPECT_TRUE(room->earrings->isVisible());
        EXPECT_EQ(pictureOf(room->necklace), "phase4_necklace.png");
    }
}

TEST(PrincessLook, ThePhotoShootRebuildsHerFromTheLookValues) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        // The harness plays the whole way to the shoot in one call, so the look is handed in as a
        // callback and not set beforehand.
        game.enterPhotoShoot([&] { c.look.carryIn(); });
        auto* shoot = game.layer<photoShoot>();
        ASSERT_NE(shoot, nullptr);
        expectPrincess(*shoot, c.want);
        const engine::Sprite* hairPiece = shoot->hairSprite ? shoot->hairSprite : shoot->hairDefault;
        EXPECT_EQ(hairPiece->getZOrder(), 3) << "one below the hidden-object room's";
    }
}

// Sets the stored accessory values directly and checks which sprites are visible; the sprites are
// built whether worn or not.
TEST(PrincessLook, ThePhotoShootShowsTheShoesAndOnlyTheAccessoriesWorn) {
    struct Outfit {
        // Raw stored numbers, kept as int so that values other than 0 and 1 can be tried on the
        // switches.
        int shoes, crownOn, earRingsOn, necklaceNo, bagOn, creamOn, glassesOn;
    };
    struct Want {
        const char* shoes;
        bool crown, earRings, bag, cream, glasses;
        int necklace; // 0: none shown
    };
    struct OutfitCase {
        const char* name;
        Outfit outfit;
        Want want;
    };
    // Shoes 31 to 38 stand for Shoes_1 to Shoes_8, so 33 shows Shoes_3, and so does -30. The
    // values 0, -1 and 39 show Shoes_1. The on-off pieces appear for exactly 1, so 2 and -1 leave
    // them hidden. Necklaces 1 to 3 show one sprite and 4 shows none.
    const OutfitCase cases[] = {
        {"nothing worn", {0, 0, 0, 0, 0, 0, 0}, {"Shoes_1.png", false, false, false, false, false, 0}},
        {"no shoes chosen", {-1, 0, 0, 0, 0, 0, 0}, {"Shoes_1.png", false, false, false, false, false, 0}},
        {"shoes taken off", {-30, 0, 0, 0, 0, 0, 0}, {"Shoes_3.png", false, false, false, false, false, 0}},
        {"everything worn", {33, 1, 1, 2, 1, 1, 1}, {"Shoes_3.png", true, true, true, true, true, 2}},
        {"the first and the last", {31, 0, 1, 1, 0, 0, 0}, {"Shoes_1.png", false, true, false, false, false, 1}},
        {"the last shoes, necklace 3", {38, 0, 0, 3, 0, 0, 0}, {"Shoes_8.png", false, false, false, false, false, 3}},
        {"past the last, or not 1", {39, 2, 2, 4, 2, 2, -1}, {"Shoes_1.png", false, false, false, false, false, 0}},
    };
    for (const OutfitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        game.enterPhotoShoot([&] {
            shoesNo = c.outfit.shoes;
            crown = c.outfit.crownOn;
            ear_ring = c.outfit.earRingsOn;
            nacklace = c.outfit.necklaceNo;
            handBag = c.outfit.bagOn;
            cream = c.outfit.creamOn;
            Glares = c.outfit.glassesOn;
        });
        auto* shoot = game.layer<photoShoot>();
        ASSERT_NE(shoot, nullptr);
        // The place is the same for all the shoe pictures.
        expectPiece(shoot->shoesSprite, c.want.shoes, 382.9688f, 270.8867f);
        EXPECT_EQ(shoot->crownSprite->isVisible(), c.want.crown);
        EXPECT_EQ(shoot->earrings->isVisible(), c.want.earRings);
        // Checked in the hidden cases too, since the earrings keep their place when not worn.
        expectAt(*shoot->earrings, 384.6914f, 664);
        EXPECT_EQ(shoot->handBagSprite->isVisible(), c.want.bag);
        EXPECT_EQ(shoot->creamSprite->isVisible(), c.want.cream);
        EXPECT_EQ(shoot->glaresSprite->isVisible(), c.want.glasses);
        const char* necklaces[] = {"Accessories__5.png", "Accessories__6.png", "Accessories__7.png"};
        // k counts from 1 like the stored value, while the array starts at 0. A wanted necklace of
        // 0 matches no k, so all three must then be hidden.
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(pictureOf(shoot->necklaceSprites[k - 1]), necklaces[k - 1]);
            EXPECT_EQ(shoot->necklaceSprites[k - 1]->isVisible(), c.want.necklace == k) << "necklace " << k;
        }
    }
}
