// Dressing the princess: what each tap on a cupboard item puts on or takes off, what the look
// then holds, her compliments, the done button and the way on to the photo shoot.
#include "counting.h"
#include "dressup_fixture.h"
#include "transitions/TransitionRoundFade.h"

#include <engine/random.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Besides an item's tag, a step may be one of these.
constexpr int kNextPage = -1;
// Both page steps tap the same arrow, which turns to whichever page is not showing; the two names
// only make the step lists readable. Steps that are not items are negative, so they cannot clash
// with a tag.
constexpr int kPreviousPage = -2;
constexpr int kHairButton = -3;
constexpr int kDressButton = -4;

// Performs one step of a table. A number that is none of the constants is taken as an item's tag,
// and its list and page must already be open, because the tap goes to a fixed point on the screen.
void act(DressUp& d, int step) {
    switch (step) {
    case kNextPage:
    case kPreviousPage: d.tapAt(kPageArrow); break;
    case kHairButton: d.game.tapNode(*d.screen->hairButton); break;
    case kDressButton: d.game.tapNode(*d.screen->dressButton); break;
    default: d.tapItem(step);
    }
}

// File names are compared letter by letter, so the odd spellings and the blanks before ".mp3" must
// stay. The lines spoken for the crown, the ice cream and the other accessories are left out, and
// complimentsIn does not count them.
const std::vector<std::string> kCompliments = {"AHAA THIS HAIR STYLE IS SUPERB .mp3",
                                               "BEAUTIFUL.mp3",
                                               "AWW SO PREETY .mp3",
                                               "WONDERFUL.mp3",
                                               "GREAT CHOICE.mp3",
                                               "WOW THAT'S BEAUTIFUL DRESS.mp3",
                                               "I LOVE THIS COLOR .mp3",
                                               "I LOVE THIS FOOT WARE.mp3",
                                               "HEY THE FOOT WARE IS AWESOME .mp3"};

// Adds up over the whole list, so two different lines in one record give 2. That lets a test
// demand a single compliment without knowing which one was drawn.
std::size_t complimentsIn(const std::vector<std::string>& effects) {
    std::size_t n = 0;
    for (const std::string& line : kCompliments) n += countOf(effects, line);
    return n;
}

// A seed whose first draw modulo n is `remainder`.
std::uint64_t seedGiving(std::uint32_t remainder, std::uint32_t n) {
    // Tries seeds from 1 upwards until the first draw fits. The remainder must be below n, or the
    // search never ends. The seed helps only if n is the number the game itself draws from, 6 for
    // hair and 7 for dresses and shoes, and if nothing else draws between setting the seed and the
    // compliment.
    for (std::uint64_t seed = 1;; ++seed)
        if (engine::Random(seed).nextBelow(n) == remainder) return seed;
}

} // namespace

TEST(DressUpItems, DressesGoOnAndComeOffPageByPage) {
    struct Step {
        int act;
        int dressAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Taking a dress off leaves dress at -1, not 0. Turning the page or opening another list
    // changes nothing that is worn: in the second case dress 4 stays on until dress 6 replaces it.
    // In the fourth, the dress button opens the list at page 1 again, or the last tap on dress 2
    // would miss it.
    const Case cases[] = {
        {"dress 2 twice", {{2, 2}, {2, -1}}},
        {"dress 4 worn, dress 6 on page 2", {{4, 4}, {kNextPage, 4}, {6, 6}}},
        {"across the pages and back", {{2, 2}, {kNextPage, 2}, {6, 6}, {kPreviousPage, 6}, {2, 2}, {2, -1}, {2, 2}}},
        {"back to page 1 by the buttons",
         {{2, 2}, {kNextPage, 2}, {6, 6}, {kHairButton, 6}, {kDressButton, 6}, {2, 2}}},
        {"page 2 dress twice, then page 1", {{7, 7}, {7, -1}, {kPreviousPage, -1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for each case, since the worn dress and the open page would otherwise carry
        // over into the next.
        DressUp d;
        d.enter(); // dress 1..4 on page 1
        ASSERT_NE(d.screen, nullptr);
        // Dresses 5 to 8 hang on page 2. Only the last case begins there, with dress 7.
        if (c.steps.front().act > 4) act(d, kNextPage);
        const Phase3_Dressup& s = *d.screen;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << step.act);
            d.game.clearRecords();
            act(d, step.act);
            EXPECT_EQ(dress, step.dressAfter);
            // Page turns and list buttons put nothing on, so the picture, hands and sounds are
            // checked for items alone.
            if (step.act <= 0) continue;
            const bool worn = step.dressAfter > 0;
            EXPECT_EQ(pictureOf(s.dressSprite),
                      worn ? "Dress_" + std::to_string(step.act) + ".png" : "phase4_dress.png");
            EXPECT_EQ(s.handLeft->getZOrder(), worn ? 3 : 6) << "hands behind a dress, in front without";
            EXPECT_EQ(s.handRight->getZOrder(), worn ? 3 : 6);
            EXPECT_THAT(d.game.effects(), Contains(worn ? "dress up sparkle.mp3" : "Tap button.mp3"));
        }
    }
}

TEST(DressUpItems, EachDressSitsAtItsPlace) {
    struct Place {
        int dress;
        float x, y, scaleX;
    };
    DressUp d;
    d.enter();
    const Phase3_Dressup& s = *d.screen;
    // The order matters: the four dresses of page 1 come first, then those of page 2, so a single
    // page turn, at dress 6, is enough.
    for (const Place& p :
         {Place{3, 380, 408, 1.06f}, Place{2, 377, 410, 1}, Place{1, 380, 407, 1}, Place{4, 378, 410, 1},
          Place{6, 377, 406, 1}, Place{8, 378, 406, 1}, Place{7, 380, 406, 1}, Place{5, 379, 407, 1}}) {
        SCOPED_TRACE(testing::Message() << "dress " << p.dress);
        if (p.dress == 6) act(d, kNextPage);
        d.tapItem(p.dress);
        expectAt(*s.dressSprite, p.x, p.y);
        // Only dress 3 is widened: 1.06 times 320/768 is about 0.442. Dress 2 comes next and
        // expects the plain width, which shows that the stretch does not stick to the sprite they
        // share.
        EXPECT_FLOAT_EQ(s.dressSprite->getScaleX(), p.scaleX * POSX);
        EXPECT_FLOAT_EQ(s.dressSprite->getScaleY(), POSY);
    }
    d.tapItem(5); // off again: back to the plain slip
    expectAt(*s.dressSprite, 380, 406);
    EXPECT_FLOAT_EQ(s.dressSprite->getScaleX(), POSX);
}

TEST(DressUpItems, HairStylesFromAFirstVisitAndCarriedIn) {
    struct Step {
        int tag;
        int hairAfter;
    };
    struct Case {
        const char* name;
        int carriedHair;
        int firstTime;
        std::vector<Step> steps;
    };
    // A style's number is its tag less 10, so item 13 gives hair 3. Unlike a dress, hair that is
    // taken off goes to 0. A style carried in counts as worn from the start: with 3 carried in,
    // the first tap on item 13 removes it.
    const Case cases[] = {
        {"first visit, none chosen", 0, 0, {{13, 3}, {13, 0}, {13, 3}, {15, 5}}},
        {"a later visit, none chosen", 0, 1, {{13, 3}, {13, 0}}},
        {"carried in 3, its own item first", 3, 1, {{13, 0}, {15, 5}, {15, 0}}},
        {"carried in 3, another style", 3, 1, {{14, 4}, {14, 0}}},
        {"carried in 5 from the make-up table", 5, 0, {{15, 0}, {12, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DressUp d;
        // Runs on the phase chooser, before the wardrobe is built, so the wardrobe finds these
        // values when it starts.
        d.enter([&] {
            hair = c.carriedHair;
            first_time = c.firstTime;
        });
        ASSERT_NE(d.screen, nullptr);
        // The flag goes to 1 only when it was 0 and no hair was carried in. In the last case hair
        // 5 comes along, so a flag of 0 stays 0.
        EXPECT_EQ(first_time, c.firstTime == 0 && c.carriedHair == 0 ? 1 : c.firstTime) << "set on a first visit";
        const Phase3_Dressup& s = *d.screen;
        d.game.tapNode(*s.hairButton);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(testing::Message() << "hair item " << step.tag);
            d.game.clearRecords();
            d.tapItem(step.tag);
            EXPECT_EQ(hair, step.hairAfter);
            const bool worn = step.hairAfter > 0;
            // The styled and the default hair share one head: exactly one of them may be visible
            // at a time.
            EXPECT_EQ(s.hairSprite->isVisible(), worn);
            EXPECT_EQ(s.hairDefault->isVisible(), !worn);
            EXPECT_THAT(d.game.effects(), Contains(worn ? "dress up sparkle.mp3" : "Tap button.mp3"));
            if (!worn) continue;
            EXPECT_EQ(pictureOf(s.hairSprite), "hair_" + std::to_string(step.hairAfter) + ".png");
            // Style 5 sits 3 units further left and 5 higher than the other styles tried here.
            if (step.hairAfter == 5)
                expectAt(*s.hairSprite, 385, 706);
            else
                expectAt(*s.hairSprite, 388, 701);
        }
    }
}

TEST(DressUpItems, AccessoriesGoOnWithTheirLineAndComeOff) {
    struct Case {
        int tag;
        // Pointers to members let the table name a sprite before any wardrobe exists; each is
        // applied to the running screen in the loop.
        engine::Sprite* Phase3_Dressup::*sprite;
        const int* value;
        const char* line;
        bool clickWhenOff;
    };
    const Case cases[] = {
        {21, &Phase3_Dressup::earrings, &ear_ring, "AW BEAUTIFUL EAR RINGS .mp3", true},
        {22, &Phase3_Dressup::crownSprite, &crown, "I LOVE THIS HAIR ACCESORIES .mp3", true},
        {23, &Phase3_Dressup::glaresSprite, &Glares, "I LOVE THE GLERES .mp3", false},
        {24, &Phase3_Dressup::creamSprite, &cream, "AHA ICE CREAM .mp3", true},
        {28, &Phase3_Dressup::handBagSprite, &handBag, "AW SUCH A NICE HAND BAG .mp3", true},
    };
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    d.advanceTo(kDressUpBackKeyOnSeconds + kSettleSeconds); // after her greeting
    d.game.tapNode(*s.accessoriesButton);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        d.game.clearRecords();
        d.tapItem(c.tag);
        EXPECT_EQ(*c.value, 1);
        EXPECT_EQ(opacityOf(s.*c.sprite), 255);
        EXPECT_EQ(s.lastAccessoryTag, c.tag);
        // The order is part of the check: her line comes first, then the two effects. An accessory
        // speaks at once, within the tap, while a dress compliment follows a moment later.
        EXPECT_THAT(d.game.effects(), ElementsAre(c.line, "dress up sparkle.mp3", "particle 1.mp3"));

        d.game.clearRecords();
        d.tapItem(c.tag);
        EXPECT_EQ(*c.value, 0);
        EXPECT_EQ(opacityOf(s.*c.sprite), 0);
        // The whole list is compared, so an unexpected sound fails as well. The glares alone come
        // off without a click.
        EXPECT_EQ(d.game.effects(),
                  c.clickWhenOff ? std::vector<std::string>{"Tap button.mp3"} : std::vector<std::string>{});
        d.game.advance(1.5); // her next line may play
    }
    EXPECT_TRUE(s.accessoriesUsed);
}

TEST(DressUpItems, NecklacesSwapAndClear) {
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    d.advanceTo(kDressUpBackKeyOnSeconds + kSettleSeconds); // after her greeting
    d.game.tapNode(*s.accessoriesButton);
    // Reads the three sprites together, so a swap that leaves the old necklace showing is caught
    // as well as one that fails to show the new one.
    const auto worn = [&] {
        return std::vector<int>{opacityOf(s.necklaceSprites[0]), opacityOf(s.necklaceSprites[1]),
                                opacityOf(s.necklaceSprites[2])};
    };
    struct Step {
        int tag;
        int nacklaceAfter;
        std::vector<int> opacities;
        std::vector<std::string> effects;
        double waitAfter;
    };
    // The necklace number is the tag less 24. The waits decide who may speak: her first line
    // starts at 0 s, so the taps at about 0.5 and 1.2 s fall inside it and stay without words. The
    // one at about 2.2 s comes after it and speaks again, and the last, 1.6 s later, does too.
    const Step steps[] = {
        {25, 1, {255, 0, 0}, {"AW THE NECKLESS MATCHES MY DRESS.mp3", "Tap button.mp3", "particle 1.mp3"}, 0.5},
        {26, 2, {0, 255, 0}, {"Tap button.mp3", "particle 1.mp3"}, 0.5}, // her line still plays: no second one
        {26, 0, {0, 0, 0}, {"Tap button.mp3"}, 0.2},
        {27, 3, {0, 0, 255}, {}, 0.5}, // while her line plays necklace 3 goes on without a sound or sparkle
        {27, 0, {0, 0, 0}, {"Tap button.mp3"}, 0.5},
        {27, 3, {0, 0, 255}, {"AW THE NECKLESS MATCHES MY DRESS.mp3", "particle 1.mp3"}, 1.6},
        {26, 2, {0, 255, 0}, {"AWW SO PREETY .mp3", "Tap button.mp3", "particle 1.mp3"}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "necklace item " << step.tag << " to " << step.nacklaceAfter);
        d.game.clearRecords();
        d.tapItem(step.tag);
        EXPECT_EQ(nacklace, step.nacklaceAfter);
        EXPECT_EQ(worn(), step.opacities);
        EXPECT_EQ(d.game.effects(), step.effects);
        d.game.advance(step.waitAfter);
    }
}

TEST(DressUpItems, ShoesComeOffAndGoOnAgain) {
    struct Step {
        int tag;
        int shoesNoAfter;
        const char* picture;
        const char* sound;
    };
    DressUp d;
    d.enter();
    const Phase3_Dressup& s = *d.screen;
    d.game.tapNode(*s.shoesButton);
    // A pair's picture number is its tag less 30, so item 34 shows Shoes_4.png. Bare of a chosen
    // pair, shoesNo is -30 and the picture goes back to Shoes_3.png.
    for (const Step& step :
         {Step{34, 34, "Shoes_4.png", "dress up sparkle.mp3"}, Step{34, -30, "Shoes_3.png", "Tap button.mp3"},
          Step{34, 34, "Shoes_4.png", "dress up sparkle.mp3"}, Step{38, 38, "Shoes_8.png", "dress up sparkle.mp3"},
          Step{38, -30, "Shoes_3.png", "Tap button.mp3"}, Step{31, 31, "Shoes_1.png", "dress up sparkle.mp3"}}) {
        SCOPED_TRACE(testing::Message() << "shoes item " << step.tag);
        d.game.clearRecords();
        d.tapItem(step.tag);
        EXPECT_EQ(shoesNo, step.shoesNoAfter);
        EXPECT_EQ(pictureOf(s.shoesSprite), step.picture);
        EXPECT_THAT(d.game.effects(), Contains(step.sound));
    }
    // Taken off, and so stored across a touch on nothing.
    d.tapItem(31);
    // The loop ended with pair 31 on, so the tap just before this one took it off. A touch that
    // hits no item must neither put it back nor change the stored number.
    d.tapAt(kNowhere);
    EXPECT_EQ(shoesNo, -30);
}

TEST(DressUpItems, OneComplimentPerBusyWindow) {
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    // Taken just before the first item goes on, because the 1.5 s in which she stays silent run
    // from there and not from the build.
    const double start = d.sinceBuild();
    // Dress, hair and shoes put on within 1.5 s: one line, chosen for the dress.
    engine::Director::instance().getRandom().setSeed(seedGiving(0, 7));
    d.tapItem(2);
    d.game.tapNode(*s.hairButton);
    d.tapItem(13);
    d.game.tapNode(*s.shoesButton);
    d.tapItem(33);
    // Just inside the 1.5 s, and long enough after the last tap for a second or third compliment
    // to have been heard.
    d.advanceTo(start + 1.45);
    EXPECT_EQ(complimentsIn(d.game.effects()), 1u);
    EXPECT_THAT(d.game.effects(), Contains("WOW THAT'S BEAUTIFUL DRESS.mp3"));
    d.tapItem(34); // still within the window
    // A compliment follows its tap by 0.1 s, so 0.2 s is enough to hear it, or to be sure that
    // none comes.
    d.game.advance(0.2);
    EXPECT_EQ(complimentsIn(d.game.effects()), 1u);

    // Once it is over, the next put-on speaks again.
    d.advanceTo(start + 1.6);
    engine::Director::instance().getRandom().setSeed(seedGiving(0, 7));
    d.tapItem(35);
    d.game.advance(0.2);
    // The record was not cleared in between, so 2 means one new line. The pair put on at about
    // 1.45 s did not lengthen the silence, or this tap would still fall into it.
    EXPECT_EQ(complimentsIn(d.game.effects()), 2u);
    EXPECT_THAT(d.game.effects(), Contains("I LOVE THIS FOOT WARE.mp3"));
}

TEST(DressUpItems, ComplimentsByChance) {
    struct Case {
        const char* list;
        std::uint32_t remainder;
        const char* line; // null: she says nothing
    };
    // Every remainder of each list is covered. Some lines stand twice, such as hair 2 and 5, and a
    // null marks a draw that leaves her silent: 4 for hair, 6 for dresses, 1 and 6 for shoes.
    const Case cases[] = {
        {"hair", 0, "AHAA THIS HAIR STYLE IS SUPERB .mp3"},
        {"hair", 1, "BEAUTIFUL.mp3"},
        {"hair", 2, "AWW SO PREETY .mp3"},
        {"hair", 3, "WONDERFUL.mp3"},
        {"hair", 4, nullptr},
        {"hair", 5, "AWW SO PREETY .mp3"},
        {"dress", 0, "WOW THAT'S BEAUTIFUL DRESS.mp3"},
        {"dress", 1, "BEAUTIFUL.mp3"},
        {"dress", 2, "I LOVE THIS COLOR .mp3"},
        {"dress", 3, "WONDERFUL.mp3"},
        {"dress", 4, "GREAT CHOICE.mp3"},
        {"dress", 5, "AWW SO PREETY .mp3"},
        {"dress", 6, nullptr},
        {"shoes", 0, "I LOVE THIS FOOT WARE.mp3"},
        {"shoes", 1, nullptr},
        {"shoes", 2, "HEY THE FOOT WARE IS AWESOME .mp3"},
        {"shoes", 3, "BEAUTIFUL.mp3"},
        {"shoes", 4, "WONDERFUL.mp3"},
        {"shoes", 5, "AWW SO PREETY .mp3"},
        {"shoes", 6, nullptr},
    };
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    // Remembers which list is showing, so its button is tapped only when the table moves on to
    // another one.
    std::string open;
    bool first = true; // alternate two items, so that every tap puts one on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << ", remainder " << c.remainder);
        const std::string list = c.list;
        int tag = 0;
        std::uint32_t n = 7;
        if (list == "hair") {
            if (open != list) d.game.tapNode(*s.hairButton);
            tag = first ? 13 : 14;
            n = 6;
        } else if (list == "dress") {
            if (open != list) d.game.tapNode(*s.dressButton);
            tag = first ? 2 : 3;
        } else {
            if (open != list) d.game.tapNode(*s.shoesButton);
            tag = first ? 33 : 34;
        }
        open = list;
        first = !first;
        d.game.clearRecords();
        // Seeded directly before the tap, so the first draw after it is the one that picks the
        // compliment.
        engine::Director::instance().getRandom().setSeed(seedGiving(c.remainder, n));
        d.tapItem(tag);
        d.game.advance(0.2);
        const std::vector<std::string> effects = d.game.effects();
        EXPECT_EQ(complimentsIn(effects), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_THAT(effects, Contains(c.line));
        }
        // Together with the 0.2 s above this makes 1.6 s, just past the 1.5 s window. Otherwise
        // the next row would be silent whatever it drew.
        d.game.advance(1.4); // the window closes, also after silence
        EXPECT_EQ(s.voiceBusy, 0);
    }
}

TEST(DressUpItems, AnAccessoryLineStopsOtherSoundsAndKeepsItsOwnWindow) {
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    d.advanceTo(kDressUpBackKeyOnSeconds + kSettleSeconds); // after her greeting
    // Remainder 3 of 7 is "WONDERFUL.mp3" in the dress list, the line expected below.
    engine::Director::instance().getRandom().setSeed(seedGiving(3, 7));
    d.tapItem(2); // a dress compliment is due in 0.1 s
    d.game.advance(0.15);
    EXPECT_THAT(d.game.effects(), Contains("WONDERFUL.mp3"));

    d.game.tapNode(*s.accessoriesButton);
    d.game.clearRecords();
    d.tapItem(22); // the crown speaks although the dress line plays: everything else stops first
    const auto& calls = d.game.audio().getCalls();
    // The next two checks index the list, so the test has to stop here if it is too short.
    ASSERT_GE(calls.size(), 2u);
    // Stopping has to come before the new line, or it would cut off that line as well.
    EXPECT_EQ(calls[0].op, engine::RecordingAudio::Op::StopAllEffects);
    EXPECT_EQ(calls[1].file, "I LOVE THIS HAIR ACCESORIES .mp3");

    d.game.advance(1.35);
    d.game.clearRecords();
    d.tapItem(28); // 1.4 s after the crown: the handbag goes on without a word
    // The handbag's silent tap does not start the window again: 0.2 s later, 1.6 s after the
    // crown, the ice cream speaks.
    EXPECT_THAT(d.game.effects(), ElementsAre("dress up sparkle.mp3", "particle 1.mp3"));
    d.game.advance(0.2);
    d.game.clearRecords();
    d.tapItem(24); // 1.6 s: the ice cream speaks
    EXPECT_THAT(d.game.effects(), ElementsAre("AHA ICE CREAM .mp3", "dress up sparkle.mp3", "particle 1.mp3"));
}

TEST(DressUpItems, TheDoneButtonPulsesOnceAllFourCategoriesAreUsed) {
    DressUp d;
    d.enter();
    Phase3_Dressup& s = *d.screen;
    d.tapItem(2);
    d.game.tapNode(*s.hairButton);
    d.tapItem(13);
    d.game.tapNode(*s.accessoriesButton);
    d.tapItem(22);
    // The end of a touch is what can start the pulse, so several empty touches show that three
    // categories are not enough.
    for (int i = 0; i < 5; ++i) d.tapAt(kNowhere);
    EXPECT_EQ(s.doneButton->getNumberOfRunningActions(), 0u) << "shoes not yet chosen";

    d.game.tapNode(*s.shoesButton);
    d.tapItem(33); // its touch ends: the pulse starts
    const double pulseStart = d.sinceBuild();
    // Further touches must not start the pulse again; each would add another running action and
    // the count would rise above 1.
    for (int i = 0; i < 20; ++i) d.tapAt(kNowhere);
    EXPECT_EQ(s.doneButton->getNumberOfRunningActions(), 1u);
    // One second to grow to 1.1 and one to shrink back. On this window that is about 0.534 against
    // 0.486, so the tolerance of 0.02 still tells the two apart.
    d.advanceTo(pulseStart + 1.0);
    EXPECT_NEAR(s.doneButton->getScale(), meanScale(1.1f), 0.02f);
    d.advanceTo(pulseStart + 2.0);
    EXPECT_NEAR(s.doneButton->getScale(), meanScale(), 0.02f);

    d.game.tapNode(*s.doneButton);
    EXPECT_EQ(s.doneButton->getNumberOfRunningActions(), 0u);
}

// Done works at any time; then only the wait, 3 s, and the round fade of 1.5 s to the photo
// shoot: no touch, key or late voice answers meanwhile.
TEST(DressUpItems, DoneWaitsThreeSecondsThenFadesToThePhotoShoot) {
    struct Case {
        const char* name;
        double at; // seconds after the build
        bool complimentDue;
    };
    // The first two cases press done while the greeting is still to come, the second also within
    // the 0.1 s before a compliment. Both voices are already on their way and must be held back.
    for (const Case& c : {Case{"before the greeting", 1.2, false}, Case{"with a compliment due", 1.2, true},
                          Case{"after the greeting", 4.0, false}}) {
        SCOPED_TRACE(c.name);
        DressUp d;
        d.enter();
        ASSERT_NE(d.screen, nullptr);
        Phase3_Dressup& s = *d.screen;
        d.advanceTo(c.at);
        if (c.complimentDue) {
            engine::Director::instance().getRandom().setSeed(seedGiving(0, 7));
            d.tapItem(2);
        }
        // Drops the sounds of putting on the dress, so that the exact list below holds only what
        // the done button plays.
        d.game.clearRecords();
        d.game.tapNode(*s.doneButton);
        const double doneAt = d.sinceBuild();
        EXPECT_THAT(d.game.effects(), ElementsAre("Tap button.mp3", "AW I AM LOOKING SO PRETTY .mp3"));

        d.game.clearRecords();
        // Read from the game and not fixed, because in the second case dress 2 is already on.
        const int dressBefore = dress;
        d.tapItem(3);
        d.game.tapNode(*s.hairButton);
        d.tapAt(kPageArrow);
        d.game.tapNode(*s.doneButton);
        d.game.back();
        // The finger stays down for a frame after moving, so eyes that still followed it would
        // have left their home position.
        d.game.touchDown(600, 800);
        d.game.touchMove(700, 900);
        d.game.frames(1);
        EXPECT_EQ(s.leftEye->getPosition(), s.leftEyeHome) << "the eyes do not follow";
        d.game.touchUp(700, 900);
        // Close to the end of the wait, so the checks that follow cover nearly all of the 3 s and
        // also show that the fade does not begin early.
        d.advanceTo(doneAt + kDressUpDoneSeconds - kSettleSeconds);
        EXPECT_EQ(d.game.screen(), "Phase3_Dressup");
        EXPECT_EQ(dress, dressBefore);
        EXPECT_EQ(s.dressPage1Shown, 1);
        EXPECT_THAT(d.game.effects(), IsEmpty()) << "no greeting, no compliment, no tap sound";

        d.advanceTo(doneAt + kDressUpDoneSeconds + kSettleSeconds);
        ASSERT_EQ(d.game.screen(), "TransitionRoundFade");
        // The name alone does not give the length of the fade, so the scene is cast to its own
        // type to read it.
        auto* fade = dynamic_cast<TransitionRoundFade*>(engine::Director::instance().getRunningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_DOUBLE_EQ(fade->getDuration(), 1.5);
        d.advanceTo(doneAt + kDressUpDoneSeconds + kRoundFadeSeconds + kSettleSeconds);
        EXPECT_EQ(d.game.screen(), "photoShoot");
        // The record has been running since just after done was pressed, so this also covers the
        // fade and the arrival at the photo shoot.
        EXPECT_THAT(d.game.effects(), Not(Contains("TIME TO DRESS UP.mp3")));
    }
}
