// The make-up table's scene: the princess built from the carried look, the pages of category
// buttons, the eyes that follow the finger, the back key and the share picture.
#include "PrincessPieces.h"
#include "ScreenTimings.h"
#include "SettingPanel.h"
#include "counting.h"
#include "makeup_fixture.h"
#include "pixels.h"

#include <gmock/gmock.h>

#include <cmath>

using ::testing::Contains;
using ::testing::Not;

namespace {

// A design point moved by a distance in window points.
engine::Point shifted(float x, float y, float dyPoints) { return designPoint(x, y) + engine::Point(0, dyPoints); }

// What a sprite shows, for comparing two builds.
struct Shown {
    std::string picture;
    bool visible;
    float x, y, scaleX, scaleY;
    // Compares the floats exactly. Two builds from the same look must do the same arithmetic, so
    // no tolerance is wanted.
    bool operator==(const Shown&) const = default;
};

Shown shown(const engine::Sprite& s) {
    return {pictureOf(&s), s.isVisible(), s.getPositionX(), s.getPositionY(), s.getScaleX(), s.getScaleY()};
}

// Returns copies of the values, so the result can outlive the scene whose sprites it describes.
// The order is fixed: two lists are compared part by part.
std::vector<Shown> princess(const Phase3_Make_Up& p) {
    std::vector<Shown> parts;
    for (const engine::Sprite* s :
         {p.hairSprite, p.leftEye, p.rightEye, p.lipsSprite, p.eyeLashSprite, p.eyeShadowSprite, p.blushSprite})
        parts.push_back(shown(*s));
    return parts;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Shown.
void PrintTo(const Shown& s, std::ostream* out) {
    *out << s.picture << (s.visible ? " shown" : " hidden") << " at " << s.x << ", " << s.y << " scale " << s.scaleX;
}

} // namespace

// Sets the look before the scene is built and checks what the build makes of it. No thumbnail is
// tapped, so this covers the building code apart from the tapping code.
TEST(MakeUpScene, BuildsThePrincessFromTheCarriedLook) {
    const float m = meanScale();
    // About -11.6 and -12.2 window points. shifted() adds them after converting the design point,
    // so they do not grow with the screen.
    const float hairLift = -44 / 3.8f, lift = -44 / 3.6f;
    struct Case {
        const char* name;
        Look look;
        const char* hair;
        engine::Point hairAt;
        const char* eyes;
        const char* lips; // "" while hidden
        const char* lash;
        const char* shadow; // "" while hidden
        engine::Point shadowAt;
        float shadowScale;
        const char* blush; // "" while hidden
    };
    // Hair 0 and 5 sit at (326, 539), hair 3 and 8 at (328, 538). With no shadow the hidden layer
    // has shadow 1's place but the 1.06 scale, while shadow 1 itself is drawn at the plain mean
    // scale.
    const Case cases[] = {
        {"her own look",
         {},
         "hair (0).png",
         shifted(326, 539, hairLift),
         "Eye (0).png",
         "",
         "eye lesh (0).png",
         "",
         shifted(317, 581, lift),
         1.06f * m,
         ""},
        {"curly puffs, shadow 2",
         {.hair = 5, .eyeBall = 2, .eyeLash = 1, .eyeShadow = 2},
         "hair (5).png",
         shifted(326, 539, hairLift),
         "Eye (2).png",
         "",
         "eye lesh (1).png",
         "Eye shedow (2).png",
         shifted(315, 587, lift),
         1.06f * m,
         ""},
        {"everything on, shadow 7",
         {.hair = 3, .eyeBall = 6, .eyeLash = 7, .lipsColour = 8, .eyeShadow = 7, .blushColour = 9},
         "hair (3).png",
         shifted(328, 538, hairLift),
         "Eye (6).png",
         "Lips (8).png",
         "eye lesh (7).png",
         "Eye shedow (7).png",
         shifted(313, 582, lift),
         1.06f * m,
         "glow (9).png"},
        {"shadow 1 at the mean scale",
         {.hair = 8, .eyeBall = 8, .lipsColour = 2, .eyeShadow = 1, .blushColour = 1},
         "hair (8).png",
         shifted(328, 538, hairLift),
         "Eye (8).png",
         "Lips (2).png",
         "eye lesh (0).png",
         "Eye shedow (1).png",
         shifted(317, 581, lift),
         m,
         "glow (1).png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness game;
        game.toLevelScreen(); // the title's play button resets the look; the chooser keeps it
        // Has to come after the chooser is reached and before the phase is entered, because the
        // scene reads the look while it is being built.
        c.look.carryIn();
        auto* p = dynamic_cast<Phase3_Make_Up*>(game.enterPhaseFromLevel(Phase::MakeUp));
        ASSERT_NE(p, nullptr);

        EXPECT_EQ(pictureOf(p->hairSprite), c.hair);
        expectAtPoint(*p->hairSprite, c.hairAt);
        EXPECT_EQ(pictureOf(p->leftEye), c.eyes);
        EXPECT_EQ(pictureOf(p->rightEye), c.eyes);
        // Tests the first character: an empty string in the table means the layer is hidden.
        EXPECT_EQ(p->lipsSprite->isVisible(), *c.lips != 0);
        EXPECT_EQ(pictureOf(p->lipsSprite), *c.lips ? c.lips : "Lips (1).png") << "a hidden layer still exists";
        // Lashes have a picture 0 of their own, so unlike lips, shadow and blush they are shown
        // even when nothing was chosen.
        EXPECT_TRUE(p->eyeLashSprite->isVisible());
        EXPECT_EQ(pictureOf(p->eyeLashSprite), c.lash);
        EXPECT_EQ(p->eyeShadowSprite->isVisible(), *c.shadow != 0);
        EXPECT_EQ(pictureOf(p->eyeShadowSprite), *c.shadow ? c.shadow : "Eye shedow (1).png");
        // Checked for a hidden shadow too, so its starting place and scale are fixed before any
        // shadow is put on.
        expectAtPoint(*p->eyeShadowSprite, c.shadowAt);
        EXPECT_FLOAT_EQ(p->eyeShadowSprite->getScale(), c.shadowScale);
        EXPECT_EQ(p->blushSprite->isVisible(), *c.blush != 0);
        EXPECT_EQ(pictureOf(p->blushSprite), *c.blush ? c.blush : "glow (1).png");
    }
}

TEST_F(MakeUpTest, ALookPutOnLooksTheSameInTheNextScene) {
    tapItem(Phase3_Make_Up::Hair, 5); // the hair list is open from the start
    // Shadow 7 has its own place and the 1.06 scale, so the comparison covers position and size as
    // well as pictures.
    const std::pair<int, int> choices[] = {
        {Phase3_Make_Up::EyeColor, 7},  {Phase3_Make_Up::Lips, 6},  {Phase3_Make_Up::EyeLash, 3},
        {Phase3_Make_Up::EyeShadow, 7}, {Phase3_Make_Up::Blush, 8},
    };
    for (auto [category, n] : choices) {
        open(category);
        tapItem(category, n);
    }
    // Taken before leaving, since the sprites belong to the scene that is about to be replaced.
    const std::vector<Shown> before = princess(*phase);
    ASSERT_EQ(eye_shadow, 7);

    game.back(); // two seconds have long passed: straight to the chooser
    game.frames(1);
    ASSERT_EQ(game.screen(), "Level_Screen");
    // The chooser ignores touches at first, so a phase tapped sooner would not open.
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);
    auto* again = dynamic_cast<Phase3_Make_Up*>(game.enterPhaseFromLevel(Phase::MakeUp));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(princess(*again), before);
}

TEST_F(MakeUpTest, ArrowsTurnThreePagesAndADimmedArrowIsInert) {
    // Reads the position at each call, so the same lambda serves before and after a turn.
    const auto pageX = [this](int i) { return phase->pageLayers[i]->getPositionX(); };
    // pageno counts from 1 while pageLayers and pageIndex count from 0: pageno 2 goes with
    // pageLayers[1].
    EXPECT_EQ(pageno, 1);
    EXPECT_EQ(pageX(0), 0);
    EXPECT_EQ(phase->prevItem->getOpacity(), 100);

    game.clearRecords();
    turnPage(*phase->prevItem);
    EXPECT_EQ(pageno, 1);
    EXPECT_THAT(game.effects(), Not(Contains("other button.mp3"))) << "a dimmed arrow is silent";

    turnPage(*phase->nextItem);
    EXPECT_EQ(pageno, 2);
    EXPECT_EQ(phase->prevItem->getOpacity(), 255);
    EXPECT_EQ(pageX(1), 0);
    // A page on show rests at x 0. The other two must lie beyond 320 window points, off to the
    // right, whether they come before or after it.
    EXPECT_GT(pageX(0), 320);
    EXPECT_GT(pageX(2), 320);

    turnPage(*phase->nextItem);
    EXPECT_EQ(pageno, 3);
    EXPECT_EQ(pageX(2), 0);
    EXPECT_EQ(phase->nextItem->getOpacity(), 100);
    // Two turns that worked give two sounds. The count stays at 2 after the next tap, which meets
    // a dimmed arrow on the last page.
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 2u);

    turnPage(*phase->nextItem);
    EXPECT_EQ(pageno, 3);
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 2u);

    turnPage(*phase->prevItem);
    turnPage(*phase->prevItem);
    EXPECT_EQ(pageno, 1);
    EXPECT_EQ(pageX(0), 0);
    EXPECT_EQ(phase->prevItem->getOpacity(), 100);
    EXPECT_EQ(phase->nextItem->getOpacity(), 255);
}

TEST_F(MakeUpTest, ArrowsTappedDuringASlideLeaveOnePageOnShow) {
    // Next, then Prev before the slide ends: the first page alone.
    game.tapNode(*phase->nextItem);
    // Shorter than the 0.6 s that turnPage allows for a slide, so the second arrow is tapped while
    // the pages are still moving.
    game.advance(0.1);
    game.tapNode(*phase->prevItem);
    game.advance(1.0);
    EXPECT_EQ(pageno, 1);
    int onShow = 0;
    // Adds 1 for each page left of 320. Checking pageno alone would miss a second page left lying
    // over the first.
    for (engine::Layer* page : phase->pageLayers) onShow += page->getPositionX() < 320;
    EXPECT_EQ(onShow, 1);
    EXPECT_EQ(phase->pageLayers[0]->getPositionX(), 0);

    // The same arrow twice while it still moves: one page.
    game.tapNode(*phase->nextItem);
    game.advance(0.2);
    game.tapNode(*phase->nextItem);
    game.advance(1.0);
    // The second tap came 0.2 s into the slide and was ignored; had it counted, pageno would be 3.
    EXPECT_EQ(pageno, 2);
}

TEST_F(MakeUpTest, OnlyTheButtonsOfThePageOnShowOpenAClosedCategory) {
    game.clearRecords();
    game.tapNode(*phase->lipsButton); // on page 2: not tested on page 1
    game.advance(0.6);
    EXPECT_EQ(phase->currentCategory, 0);
    EXPECT_THAT(game.effects(), Not(Contains("Tap button.mp3")));

    // The hair list is already on show, but no category has been opened by its button yet, so the
    // first tap on the comb still counts and sounds. Only the next one finds it open.
    open(Phase3_Make_Up::Hair);
    EXPECT_THAT(game.effects(), Contains("Tap button.mp3"));
    game.clearRecords();
    game.tapNode(*phase->combButton); // already open
    game.advance(0.6);
    EXPECT_THAT(game.effects(), Not(Contains("Tap button.mp3")));

    open(Phase3_Make_Up::EyeColor);
    EXPECT_TRUE(phase->eyeColorScroll->isVisible());
    EXPECT_FALSE(phase->hairScroll->isVisible());
    // Opening one category closes the one before: its state returns to 0 and its list is hidden.
    EXPECT_EQ(phase->eyeColorState, 1);
    EXPECT_EQ(phase->hairState, 0);
}

TEST_F(MakeUpTest, EyesFollowTheFingerAboveTheTrayLineAndGoHomeOnLifting) {
    const engine::Point leftHome = phase->leftEyeHome, rightHome = phase->rightEyeHome;
    const engine::Point finger = designPoint(100, 800);
    game.touchDown(300, 700);
    game.touchMove(100, 800);
    game.frames(1);
    // Each eye moves 0.9 % of the way from its own home to the finger: 100 points away gives 0.9
    // points. The homes differ, so the two eyes move by slightly different amounts.
    const engine::Point leftFollow = leftHome + (finger - leftHome) * 0.009f;
    const engine::Point rightFollow = rightHome + (finger - rightHome) * 0.009f;
    expectEyesAt(*phase, leftFollow, rightFollow);

    game.touchMove(690, 600); // inside the tray: they stay
    game.frames(1);
    expectEyesAt(*phase, leftFollow, rightFollow);

    game.touchMove(100, 200); // low, outside the tray: home in 0.2 s
    // Halfway through the 0.2 s return. An eye that jumped straight home would fail the next
    // check.
    game.advance(0.1);
    EXPECT_GT(std::abs(phase->leftEye->getPositionX() - leftHome.x), 0.01f) << "still on the way";
    game.advance(0.11);
    expectEyesAt(*phase, leftHome, rightHome);

    // Moves and lifts without a frame between, so the return has to win over a follow that has
    // only just been asked for.
    game.touchMove(100, 800);
    game.touchUp(100, 800);
    game.advance(0.21);
    expectEyesAt(*phase, leftHome, rightHome);
}

TEST_F(MakeUpTest, TheBackKeyWorksFromTwoSecondsAndLeavesAtOnce) {
    // Arrived after the fade: 1.6 s since the build.
    game.back();
    EXPECT_EQ(game.screen(), "Phase3_Make_Up");
    EXPECT_THAT(game.effects(), Not(Contains("TIME TO GET READY.mp3")));

    // Waits only for what is left of the two seconds, as the fade has already used up part of
    // them.
    game.advance(kMakeUpBackKeyOnSeconds - kRoundFadeSeconds);
    EXPECT_THAT(game.effects(), Contains("TIME TO GET READY.mp3"));
    // Makes the first recorded call below the first one made after the back key.
    game.clearRecords();
    game.back();
    game.frames(1);
    EXPECT_EQ(game.screen(), "Level_Screen");
    // front() needs at least one call on record, so an empty list ends the test here.
    ASSERT_FALSE(game.audio().getCalls().empty());
    EXPECT_EQ(game.audio().getCalls().front().op, engine::RecordingAudio::Op::StopAllEffects);
}

TEST_F(MakeUpTest, ASharedPictureLeavesTheTrayOutAndTheScreenKeepsIt) {
    SettingPanel* panel = setting_makeup.get();
    ASSERT_NE(panel, nullptr);
    game.tapNode(*panel->settingItem);
    game.advance(kPanelOpenSeconds + kSettleSeconds);
    game.tapNode(*panel->shareItem);
    // The tray is hidden only while the picture is taken and has to be visible again once the tap
    // returns.
    EXPECT_TRUE(phase->sidePanel->isVisible());

    const engine::Image capture = engine::Image::fromFile(game.writableDir() + "/Image_Save.png");
    ASSERT_FALSE(capture.empty());
    const engine::Image screen = game.screenshot();
    // The heart on top of the tray, and the princess's cheek for comparison.
    const engine::Point tray{690, 938}, beside{300, 420};
    // Compares one point in both images: on the tray the colours must differ clearly, by more than
    // 30. On the cheek they may differ by at most 8, which shows that the rest of the picture is
    // the same scene.
    EXPECT_GT(colourDistance(pixelAt(capture, tray, kDesignWidth, kDesignHeight),
                             pixelAt(screen, tray, kDesignWidth, kDesignHeight)),
              30)
        << "the tray is left out of the picture";
    EXPECT_LE(colourDistance(pixelAt(capture, beside, kDesignWidth, kDesignHeight),
                             pixelAt(screen, beside, kDesignWidth, kDesignHeight)),
              8);
}
