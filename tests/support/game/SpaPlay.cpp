/*
 * Plays the spa through the harness's touches alone, reading the view only to find targets and to
 * see when a tool is done. Each job turns to its page, picks a tool at its tray point, moves it
 * over the face and lifts. The finger's last point is kept between steps, so a lift happens where
 * the last move ended; a pick therefore has to come before moves and lift. Each touch is followed
 * by one frame, so the view has reacted before the next step looks at it.
 */
#include "SpaPlay.h"

#include "ScreenMetrics.h"

#include <gtest/gtest.h>

using engine::Point;

namespace {

// The three tables share the mask's number as index: mask 1 has brush 4, shower 6 and towel 5.
constexpr int kMaskTags[] = {1, 4, 10};
constexpr int kShowerTags[] = {3, 6, 12};
constexpr int kTowelTags[] = {2, 5, 11};

// A spot of the face that every mask covers, right of the line the brush works from.
constexpr Point kCheek{480, 560};

} // namespace

const char* spaJobName(SpaJob job) {
    switch (job) {
    case SpaJob::BlueMask: return "blue mask";
    case SpaJob::PinkMask: return "pink mask";
    case SpaJob::YellowMask: return "yellow mask";
    case SpaJob::Eyebrows: return "eyebrows";
    case SpaJob::Pimples: return "pimples";
    case SpaJob::PadsOn: return "pads on";
    case SpaJob::Towel5: return "page-5 towel";
    case SpaJob::PadsOff: return "pads off";
    case SpaJob::Steam: return "steam";
    case SpaJob::Towel6: return "page-6 towel";
    }
    return "?";
}

Point SpaPlay::trayPoint(int tag) {
    switch (tag) {
    case 1: return {220, 180};
    case 4:
    case 10: return {220, 175};
    case 2:
    case 5:
    case 11:
    case 14: return {390, 160};
    case 3:
    case 6:
    case 12:
    case 15: return {630, 150};
    case 7: return {225, 140};
    case 8: return {532, 160};
    case 13: return {90, 160}; // the right slice lies over the left one's right half
    case 18: return {200, 160};
    case 16: return {225, 199};
    case 17: return {532, 165};
    default: ADD_FAILURE() << "no tray item with tag " << tag; return {};
    }
}

Point SpaPlay::designOf(const engine::Node* node) const {
    // Takes the middle of the node's box in the view, then divides by the scale to get the units
    // that touches are given in.
    const engine::Rect box = spa.boxInView(node);
    return {box.midX() / POSX, box.midY() / POSY};
}

void SpaPlay::toPage(int index) {
    // The pages run from 0 to 5, so five turns reach any of them; the limit of six makes a page
    // that won't turn fail the check below instead of hanging the test.
    for (int turns = 0; spa.pageIndex != index && turns < 6; ++turns) {
        const Point button = spa.pageIndex < index ? kNext : kPrev;
        game.tap(button.x, button.y);
        game.advance(0.6); // the button's press and the page's slide
    }
    ASSERT_EQ(spa.pageIndex, index);
}

void SpaPlay::pick(int tag) {
    finger = trayPoint(tag);
    game.touchDown(finger.x, finger.y);
    game.frames(1);
}

void SpaPlay::moveTo(Point at) {
    finger = at;
    game.touchMove(at.x, at.y);
    game.frames(1);
}

void SpaPlay::lift() {
    game.touchUp(finger.x, finger.y);
    game.frames(1);
}

void SpaPlay::brushMask(int mask) {
    pick(kMaskTags[mask]);
    // Switches between x 480 and 500, so that each move really changes the finger's place.
    for (int stroke = 0; stroke < 256; ++stroke) moveTo(kCheek + Point(stroke % 2 == 0 ? 0.0f : 20.0f, 0));
    lift();
}

void SpaPlay::washMask(int mask) {
    pick(kShowerTags[mask]);
    moveTo(450, 620);
    game.advance(3.0); // the shower keeps washing while the finger rests
    lift();
}

// The count starts at 1 for the move onto the face. The loop ends when the view no longer holds
// this tool; the limit of 400, checked between rounds over the drops, stops a towel that is never
// done.
int SpaPlay::dryWithTowel(int tag) {
    pick(tag);
    moveTo(400, 500);
    int strokes = 1;
    while (spa.toolTag == tag && strokes < 400) {
        bool wiped = false;
        for (engine::Sprite* drop : spa.drops) {
            // The tool is checked again for each drop, because a stroke in mid-round can finish
            // the job.
            if (!drop->isVisible() || spa.toolTag != tag) continue;
            // The towel's wet corner sits 50 above the finger.
            moveTo(designOf(drop) - Point(0, 35));
            ++strokes;
            wiped = true;
        }
        if (!wiped) {
            moveTo(finger); // the drops are between two runs: wait for them
            ++strokes;
        }
    }
    lift();
    return strokes;
}

void SpaPlay::pluckEyebrows() {
    pick(7);
    for (const auto* side : {&spa.browHairsLeft, &spa.browHairsRight}) {
        for (engine::Sprite* hair : *side) {
            // The tips pinch 190 left of and 30 above the finger, one movement behind it.
            const Point target = designOf(hair) + Point(190, -30);
            // The first move brings the finger to its place, the second lets the trailing tips
            // catch up. A hair at (300, 600) needs the finger at (490, 570).
            moveTo(target);
            moveTo(target);
        }
    }
    lift();
}

void SpaPlay::removePimples() {
    pick(8);
    // Hidden pimples are passed over. The tool works right of and above the finger: a pimple at
    // (400, 600) puts the finger at (250, 415).
    for (engine::Sprite* pimple : spa.pimples)
        if (pimple->isVisible()) moveTo(designOf(pimple) - Point(150, 185));
    lift();
}

void SpaPlay::layPads() {
    pick(13);
    moveTo(200, 300);
    moveTo(295, 433); // the slice hangs 130 above the finger
    lift();
    pick(18);
    moveTo(400, 300);
    moveTo(493, 434);
    lift();
}

void SpaPlay::washPadsOff() {
    pick(15);
    for (int stroke = 0; stroke < 120; ++stroke) moveTo(440 + (stroke % 2) * 20.0f, 650);
    lift();
}

void SpaPlay::wetFace() {
    pick(15);
    moveTo(450, 560);
    moveTo(470, 560);
    lift();
}

void SpaPlay::steam() {
    pick(16);
    moveTo(400, 450);
    // The finger rests while time passes, and lifts only afterwards.
    game.advance(4.2);
    lift();
}

void SpaPlay::doJob(SpaJob job) {
    switch (job) {
    case SpaJob::BlueMask:
    case SpaJob::PinkMask:
    case SpaJob::YellowMask: {
        // Relies on the three masks standing next to each other in SpaJob: YellowMask gives 2,
        // which is both its page and its index in the tag tables.
        const int mask = static_cast<int>(job) - static_cast<int>(SpaJob::BlueMask);
        toPage(mask);
        brushMask(mask);
        washMask(mask);
        dryWithTowel(kTowelTags[mask]);
        break;
    }
    case SpaJob::Eyebrows:
        toPage(3);
        pluckEyebrows();
        break;
    case SpaJob::Pimples:
        toPage(3);
        removePimples();
        break;
    case SpaJob::PadsOn:
        toPage(4);
        layPads();
        break;
    case SpaJob::Towel5:
        toPage(4);
        // Wetting comes first, so that the towel has drops to wipe.
        wetFace();
        dryWithTowel(14);
        break;
    case SpaJob::PadsOff:
        toPage(4);
        washPadsOff();
        break;
    case SpaJob::Steam:
        toPage(5);
        steam();
        break;
    case SpaJob::Towel6:
        toPage(5);
        // Unlike Towel5, this job has no wetting step and works with the drops it finds.
        dryWithTowel(17);
        break;
    }
}
