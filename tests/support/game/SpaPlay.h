#pragma once

// A child's ways through the spa: each job done as a child does it, from a finger on the tray
// item, along the face, to the lift. Every step runs its frames; positions are design units.
#include "GameHarness.h"
#include "SpaView.h"

#include <gtest/gtest.h>

#include <optional>

/// The spa's jobs, each on its own page. A mask's job is its brush, shower and towel in one visit
/// (leaving the page undoes what is left half done).
enum class SpaJob { BlueMask, PinkMask, YellowMask, Eyebrows, Pimples, PadsOn, Towel5, PadsOff, Steam, Towel6 };

/// The job's name, for test traces.
const char* spaJobName(SpaJob job);

class SpaPlay {
public:
    SpaPlay(GameHarness& harness, SpaView& view) : game(harness), spa(view) {}

    // Tray items and paging buttons.
    static constexpr engine::Point kNext{720, 300}, kPrev{40, 300};
    /// Where a tool's tray item is, by tag.
    static engine::Point trayPoint(int tag);

    /// Turns the pages with Next or Prev until `index` is on show, each turn played out.
    void toPage(int index);
    /// A finger lands on the tool's tray item.
    void pick(int tag);
    /// The finger moves to a point; one frame passes.
    void moveTo(engine::Point at);
    void moveTo(float x, float y) { moveTo({x, y}); }
    /// The finger lifts where it is.
    void lift();

    /// Brushes mask 0, 1 or 2 on its page until it is full and one stroke more.
    void brushMask(int mask);
    /// Holds the page's shower over the face until the wash is done (the shower goes back).
    void washMask(int mask);
    /// Wipes every drop on the face with the towel of `tag`; returns the number of strokes.
    int dryWithTowel(int tag);
    /// Plucks every eyebrow hair.
    void pluckEyebrows();
    void removePimples();
    /// Lays the left slice on the left eye and the right one on the right eye.
    void layPads();
    /// The page-5 shower over the eyes until the pads are back on the tray.
    void washPadsOff();
    /// The page-5 shower over the face, then lifted: the drops for the page-5 towel.
    void wetFace();
    /// The steamer over the face until the steam has run its course.
    void steam();

    /// Goes to the job's page and does it.
    void doJob(SpaJob job);

    /// Where a node of the spa stands, in design units.
    engine::Point designOf(const engine::Node* node) const;

    GameHarness& game;
    SpaView& spa;
    engine::Point finger;
};

/// Into the spa, through the title and the phase chooser, until it answers touches (null, with a
/// failure, when it is not reached).
inline SpaView* enterSpa(GameHarness& game) { return dynamic_cast<SpaView*>(game.enterPhase(Phase::Spa)); }

/// A test that starts in the spa once its layer takes touches, with a child at the tray.
class SpaTest : public testing::Test {
protected:
    void SetUp() override {
        spa = enterSpa(game);
        ASSERT_NE(spa, nullptr);
        child.emplace(game, *spa);
        game.clearRecords();
    }

    GameHarness game;
    SpaView* spa = nullptr;
    std::optional<SpaPlay> child;
};
