/*
 * Plays the photo shoot screen with simulated taps and stepped frames, then checks what the player
 * sees, hears and finds on disk. The helpers below reach the screen, count sounds and prints, and
 * compare points of a saved picture with live screenshots. Effects that follow a picture are timed
 * from the frame of its capture, so a test takes the picture first and then moves to moments
 * measured from there. Camera and share button write to the same Image_Save.png, so a picture must
 * be read before the next capture replaces it.
 */
#include "GameHarness.h"
#include "GameState.h"
#include "Phase3_Dressup.h"
#include "PhotoAlbum.h"
#include "ScreenMetrics.h"
#include "ScreenTimings.h"
#include "counting.h"
#include "files.h"
#include "photoShoot.h"
#include "pixels.h"
#include "platform/FolderPhotoAlbum.h"
#include "png_header.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

using ::testing::Contains;
using ::testing::Not;

namespace {

// The photo shoot is built 3 s after the wardrobe's done button and runs from the start of the
// round fade, so a test arrives this long after its build.
constexpr double kArrivalSeconds = kRoundFadeSeconds + kSettleSeconds;
// Counted from the capture. One test taps 0.05 s before this moment and again 0.02 s after it, so
// a longer or shorter rest in the screen needs a new value here.
constexpr double kCameraAgainSeconds = 7.6;
constexpr double kComplimentSeconds = 2.0;

// The result is null when the running screen has no such layer, so callers assert on it before
// they use it.
photoShoot* enterShoot(GameHarness& game) {
    game.enterPhotoShoot();
    return game.layer<photoShoot>();
}

// The log is searched for this same string, so it has to be spelled exactly as the screen builds
// the path, slash included.
std::string savedFile(const GameHarness& game) { return game.writableDir() + "/Image_Save.png"; }

// Points are given on a 768 x 1024 design, so the same point can be looked up in a saved picture
// and in a screenshot without knowing their pixel sizes.
engine::Color4B designPixel(const engine::Image& image, engine::Point p) { return pixelAt(image, p, 768, 1024); }

// Counts the screen's direct children that show the saved picture, hidden ones too: right after a
// capture the print is still invisible and already counts as 1.
std::size_t printsIn(const photoShoot& shoot) {
    const auto& children = shoot.getChildren();
    // std::count_if returns a signed number; the cast lets the result be compared with 1u.
    return static_cast<std::size_t>(std::count_if(children.begin(), children.end(), [](const auto& child) {
        return pictureOf(child.get()) == "Image_Save.png";
    }));
}

// The count runs on through a test, so a second accepted tap is seen as 2.
std::size_t clicks(GameHarness& game) { return countOf(game.effects(), "camera click.mp3"); }

std::uint64_t currentFrame() { return engine::Director::instance().getFrameCount(); }

// Runs frames until `seconds` have passed since frame `start`.
void advanceTo(GameHarness& game, std::uint64_t start, double seconds) {
    // The target is worked out from the start frame and not from the last stop, so rounding to
    // whole frames doesn't add up over several calls.
    const auto target = start + static_cast<std::uint64_t>(std::lround(seconds / GameHarness::kStep));
    // Frame numbers are unsigned: without this check a target already passed would wrap round to a
    // huge number of frames. Such a call now runs nothing.
    if (target > currentFrame()) game.frames(static_cast<int>(target - currentFrame()));
}

// Taps the camera and returns the frame of the capture (the finger's landing).
std::uint64_t takePicture(GameHarness& game, const photoShoot& shoot) {
    game.tapNode(*shoot.cameraHotspot);
    // The tap runs one frame past the landing, and the subtraction takes that back. If tapNode
    // came to use more frames, the times measured from this result would all shift.
    return currentFrame() - 1;
}

// Points of the screen and what a picture must show there.
struct Probe {
    const char* what;
    engine::Point at; // design units
    // True where the capture must have hidden or added something, false where picture and live
    // screen must look alike.
    bool differsFromScreen;
};

// Compares a saved picture with the screen as it is and with the screen as the picture should
// show it (`prepare` changes the scene for that screenshot, `undo` puts it back).
template <class Prepare, class Undo>
void expectPicture(GameHarness& game, const engine::Image& picture, std::initializer_list<Probe> probes,
                   Prepare prepare, Undo undo) {
    // Both screenshots are taken and the scene is put back before the first ASSERT, because a
    // failing ASSERT returns at once and would leave the scene changed.
    const engine::Image screen = game.screenshot();
    prepare();
    const engine::Image expected = game.screenshot();
    undo();
    // A failure here ends this helper but not the test that called it.
    ASSERT_EQ(picture.width, screen.width);
    ASSERT_EQ(picture.height, screen.height);
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        // A colour distance of up to 8 still counts as the same colour.
        EXPECT_LE(colourDistance(designPixel(picture, probe.at), designPixel(expected, probe.at)), 8);
        // Uses the same limit the other way round: a probe marked true passes at distance 9 and
        // fails at 8. This keeps a probe from passing at a spot where hiding the button makes no
        // visible difference.
        EXPECT_EQ(colourDistance(designPixel(picture, probe.at), designPixel(screen, probe.at)) > 8,
                  probe.differsFromScreen);
    }
}

} // namespace

// Checks first that the screen is back to normal straight after the tap, then that the file shows
// the changed scene.
TEST(PhotoShoot, TheCameraTakesThePrincessInHerFrameWithoutTheCameraOrTheButtons) {
    GameHarness game;
    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    EXPECT_FALSE(shoot->photoFrame->isVisible());
    game.tapNode(*shoot->cameraHotspot);
    EXPECT_EQ(clicks(game), 1u);
    EXPECT_EQ(countOf(engine::logLines(), savedFile(game)), 1u);
    EXPECT_FALSE(shoot->photoFrame->isVisible()) << "the frame is only ever in the picture";
    EXPECT_TRUE(shoot->camera->isVisible() && shoot->shareItem->isVisible() && shoot->menuItem->isVisible());
    // The camera's rest has already begun, while the buttons stay visible.
    EXPECT_FALSE(shoot->isTouchEnabled());

    // In a PNG header, colour type 6 means red, green and blue with an alpha channel.
    EXPECT_EQ(readPngHeader(savedFile(game)).colourType, 6) << "saved with alpha";
    const engine::Image picture = engine::Image::fromFile(savedFile(game));
    // Repeats by hand what the capture does for its one picture, so that a screenshot can serve as
    // the expected image; false brings the normal screen back.
    const auto showAsPictured = [shoot](bool pictured) {
        shoot->camera->setVisible(!pictured);
        shoot->cameraFlash->setVisible(!pictured);
        shoot->shareItem->setVisible(!pictured);
        shoot->menuItem->setVisible(!pictured);
        shoot->photoFrame->setVisible(pictured);
    };
    // The first five points lie on things that the capture hides or adds. The last two lie on
    // things it must leave as they are.
    expectPicture(
        game, picture,
        {{"the camera", {150, 400}, true},
         {"the menu button", {90, 950}, true},
         {"the share button", {240, 950}, true},
         {"the frame's top", {384, 1012}, true},
         {"the frame's left", {10, 512}, true},
         {"the princess's face", {384, 700}, false},
         {"the flowers", {424, 110}, false}},
        [&] { showAsPictured(true); }, [&] { showAsPictured(false); });
}

TEST(PhotoShoot, ThePrintShowsUpTiltedShrinksAwayAndACompliment) {
    GameHarness game;
    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    const std::uint64_t taken = takePicture(game, *shoot);
    // The raw pointer is used up to 6.05 s, before the camera can take the next picture at 7.6 s
    // and replace this print.
    engine::Sprite* print = shoot->photo;
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(printsIn(*shoot), 1u);
    EXPECT_EQ(print->getZOrder(), 100);
    const auto printWidth = [print] { return print->getScaleX() * print->getTexture()->getPixelWidth(); };
    // 0.4 of the window, whatever the pixels per point of the picture.
    EXPECT_NEAR(printWidth(), 0.4f * 320, 1e-3);
    // On the 320 x 568 window the print measures 128 by 227.2 points.
    EXPECT_NEAR(print->getScaleY() * print->getTexture()->getPixelHeight(), 0.4f * 568, 1e-3);

    // The print exists from the capture on but stays hidden; it must appear between 0.75 and 0.85
    // s.
    advanceTo(game, taken, 0.75);
    EXPECT_FALSE(print->isVisible());
    advanceTo(game, taken, 0.85);
    EXPECT_TRUE(print->isVisible());
    advanceTo(game, taken, 0.95);
    EXPECT_FLOAT_EQ(print->getRotation(), -20);
    // 160, 284 is the middle of the 320 x 568 window.
    EXPECT_NEAR(print->getPositionX(), 160, 1e-3);
    EXPECT_NEAR(print->getPositionY(), 284, 1e-3);

    advanceTo(game, taken, kComplimentSeconds - 0.05);
    // Clearing just before the compliment drops the camera click from the records, so exactly two
    // calls may follow: the stop and the new sound.
    game.clearRecords();
    advanceTo(game, taken, kComplimentSeconds + 0.05);
    const auto& calls = game.audio().getCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, engine::RecordingAudio::Op::StopAllEffects) << "the compliment is heard alone";
    // The compliment is picked at random, so any of the three will do. The space before the last
    // ".mp3" belongs to the file name.
    EXPECT_THAT(calls[1].file,
                testing::AnyOf("GREAT CLICK.mp3", "THAT'S BEAUTIFUL.mp3", "THAT'S MY FAVORITE PICTURE .mp3"));
    EXPECT_TRUE(engine::logContains("random="));

    // The print keeps its size until the shrinking starts between 3.95 and 4.05 s; it has reached
    // zero by 5.55 s and is fully transparent by 6.05 s.
    advanceTo(game, taken, 3.95);
    EXPECT_NEAR(printWidth(), 0.4f * 320, 1e-3);
    advanceTo(game, taken, 4.05);
    EXPECT_LT(printWidth(), 0.4f * 320);
    advanceTo(game, taken, 5.55);
    EXPECT_EQ(print->getScaleX(), 0.0f);
    advanceTo(game, taken, 6.05);
    EXPECT_EQ(print->getOpacity(), 0);
}

TEST(PhotoShoot, TheCameraRestsForSevenPointSixSecondsWhileShareAndMenuKeepWorking) {
    GameHarness game;
    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    const std::uint64_t taken = takePicture(game, *shoot);
    advanceTo(game, taken, 1.0);
    game.tapNode(*shoot->cameraHotspot);
    EXPECT_EQ(clicks(game), 1u);
    game.tapNode(*shoot->shareItem);
    EXPECT_THAT(game.bridgeCalls(), Contains("SaveImageAndroidJNI()"));

    // Still measured from the capture, so the frames used by the two taps above don't push this
    // moment back.
    advanceTo(game, taken, kCameraAgainSeconds - 0.05);
    game.tapNode(*shoot->cameraHotspot);
    EXPECT_EQ(clicks(game), 1u);
    advanceTo(game, taken, kCameraAgainSeconds + 0.02);
    game.tapNode(*shoot->cameraHotspot);
    EXPECT_EQ(clicks(game), 2u);
    EXPECT_EQ(printsIn(*shoot), 1u) << "the first print made way for the second";

    // One second is past the 0.85 s by which a print is visible.
    game.advance(1.0); // the second print on screen
    ASSERT_TRUE(shoot->photo->isVisible());
    game.tapNode(*shoot->menuItem);
    game.frames(1); // the new scene takes over at the next frame
    EXPECT_EQ(game.screen(), "Level_Screen");
}

TEST(PhotoShoot, OnlyTheHotSpotsBoxTakesTheCamerasTaps) {
    struct Tap {
        const char* where;
        float x, y;
        bool takes;
    };
    // The box runs from 105 to 207 across and from 330 to 432 up, 102 each way round the centre
    // 156, 381. Its edges belong to it, while points 2 units outside are refused.
    const Tap taps[] = {
        {"on the camera's stand, below the box", 152, 200, false},
        {"left of the box", 103, 381, false},
        {"right of the box", 209, 381, false},
        {"below the box", 156, 328, false},
        {"above the box", 156, 434, false},
        {"the box's left edge", 105, 381, true},
        {"the box's right edge", 207, 381, true},
        {"the box's bottom edge", 156, 330, true},
        {"the box's top edge", 156, 432, true},
    };
    GameHarness game;
    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    for (const Tap& tap : taps) {
        SCOPED_TRACE(tap.where);
        const std::size_t before = clicks(game);
        game.tap(tap.x, tap.y);
        EXPECT_EQ(clicks(game), before + (tap.takes ? 1 : 0));
        // An accepted tap starts the camera's rest, and without this wait the next edge would be
        // refused for that reason. A refused tap starts no rest.
        if (tap.takes) game.advance(kCameraAgainSeconds + kSettleSeconds);
    }
}

TEST(PhotoShoot, ShareIsGuardedForThreeSecondsAndHoldsTheMenuHalfASecond) {
    GameHarness game;
    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    game.clearRecords();
    game.tapNode(*shoot->shareItem);
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 1u);
    EXPECT_EQ(countOf(game.bridgeCalls(), "SaveImageAndroidJNI()"), 1u);
    EXPECT_EQ(countLines(engine::logLines(), "Image Captured Successfully"), 1u);

    game.advance(0.45);
    game.tapNode(*shoot->menuItem); // 0.48 s: inert
    game.frames(1);
    EXPECT_EQ(game.screen(), "photoShoot");
    game.advance(0.5);
    EXPECT_TRUE(shoot->menuHolder->isEnabled()) << "alive again from 0.5 s";
    game.tapNode(*shoot->shareItem); // 1 s: refused
    EXPECT_EQ(countOf(game.effects(), "other button.mp3"), 1u);
    EXPECT_EQ(countOf(game.bridgeCalls(), "SaveImageAndroidJNI()"), 1u);
    // About 1 s of the guard has gone, so the remainder and a small margin are enough. The refused
    // tap must not restart the guard, or this share would be refused as well.
    game.advance(kShareGuardSeconds - 1.0 + kSettleSeconds);
    game.tapNode(*shoot->shareItem); // 3.1 s: accepted
    EXPECT_EQ(countOf(game.bridgeCalls(), "SaveImageAndroidJNI()"), 2u);
    // The second share holds the menu for half a second again, so the test waits just past that.
    game.advance(0.55);
    game.tapNode(*shoot->menuItem);
    game.frames(1); // the new scene takes over at the next frame
    EXPECT_EQ(game.screen(), "Level_Screen");
}

TEST(PhotoShoot, TheSharedPictureHoldsTheScreenWithThePrintButNotTheButtons) {
    GameHarness game;
    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    game.tapNode(*shoot->cameraHotspot);
    // At 1 s the print is up and has not begun to shrink, which it does at about 4 s.
    game.advance(1.0); // the print stands tilted on screen
    game.tapNode(*shoot->shareItem);
    EXPECT_EQ(readPngHeader(savedFile(game)).colourType, 6);
    const engine::Image picture = engine::Image::fromFile(savedFile(game));
    const auto hideButtons = [shoot](bool hidden) {
        shoot->shareItem->setVisible(!hidden);
        shoot->menuItem->setVisible(!hidden);
    };
    // Share hides the two buttons and nothing else, so the camera and the print look the same in
    // the picture as on screen, and no frame is added at the top.
    expectPicture(
        game, picture,
        {{"the camera", {150, 400}, false},
         {"the print", {384, 512}, false},
         {"the menu button", {90, 950}, true},
         {"the share button", {240, 950}, true},
         {"no frame at the top", {384, 1012}, false}},
        [&] { hideButtons(true); }, [&] { hideButtons(false); });
}

TEST(PhotoShoot, TwoVisitsWithDifferentLooksPrintTheSecondLook) {
    GameHarness game;
    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    game.tapNode(*shoot->cameraHotspot);
    // Decoded into memory now, because the second visit writes to the same file.
    const engine::Image first = engine::Image::fromFile(savedFile(game));
    game.tapNode(*shoot->menuItem);
    game.advance(kLevelTouchesOnSeconds + kSettleSeconds);

    game.enterPhaseFromLevel(Phase::DressUp);
    auto* dressUp = game.layer<Phase3_Dressup>();
    ASSERT_NE(dressUp, nullptr);
    game.tapNode(*dressUp->doneButton);
    // Set between the done button and the building of the shoot, which picks up the look values as
    // it is built.
    dress = 3;
    game.advance(kDressUpDoneSeconds + kRoundFadeSeconds + kSettleSeconds);
    shoot = game.layer<photoShoot>();
    ASSERT_NE(shoot, nullptr);
    game.tapNode(*shoot->cameraHotspot);
    const engine::Image second = engine::Image::fromFile(savedFile(game));

    // The dress sits in the middle of the picture; the print shows the middle of its picture
    // in the middle of the screen.
    const engine::Point dressPoint{384, 512};
    EXPECT_GT(colourDistance(designPixel(first, dressPoint), designPixel(second, dressPoint)), 8);
    game.advance(1.0);
    // The print is centred on this point, so neither its tilt nor its smaller scale moves the
    // pixel shown there.
    EXPECT_LE(colourDistance(designPixel(game.screenshot(), dressPoint), designPixel(second, dressPoint)), 8);
}

TEST(PhotoShoot, AnUnwritableFolderLosesThePictureFileButNotTheGame) {
    GameHarness game;
    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    // A directory of that name makes writing the file fail whatever permissions the test runs
    // with.
    std::filesystem::create_directory(savedFile(game)); // a folder in the picture's place
    game.clearRecords();

    game.tapNode(*shoot->cameraHotspot);
    EXPECT_EQ(countOf(engine::logLines(), savedFile(game)), 0u) << "no line reports the picture as saved";
    ASSERT_NE(shoot->photo, nullptr) << "the print comes from the picture in memory";
    // The print's texture has the full pixel width of the host, so it was made from the capture
    // itself and not from a file.
    EXPECT_EQ(shoot->photo->getTexture()->getPixelWidth(), game.session().host().getPixelWidth());
    game.advance(1.0);
    EXPECT_TRUE(shoot->photo->isVisible());

    game.tapNode(*shoot->shareItem);
    EXPECT_FALSE(engine::logContains("Image Captured Successfully"));
    // With no file written, share must neither report success nor call the platform's side.
    EXPECT_THAT(game.bridgeCalls(), Not(Contains("SaveImageAndroidJNI()")));

    game.advance(kCameraAgainSeconds);
    game.tapNode(*shoot->cameraHotspot);
    EXPECT_EQ(clicks(game), 2u);
    game.back();
    game.frames(1);
    EXPECT_EQ(game.screen(), "Level_Screen");
}

TEST(PhotoShoot, TheBackKeyWaitsThreeSeconds) {
    GameHarness game;
    ASSERT_NE(enterShoot(game), nullptr);
    game.back();
    // The key's delay began before the test arrived, so the arrival time is taken off. This stops
    // 0.05 s short of the delay, and the 0.1 s below goes 0.05 s past it.
    game.advance(kPhotoShootBackKeyOnSeconds - kArrivalSeconds - 0.05);
    game.back();
    game.frames(1);
    EXPECT_EQ(game.screen(), "photoShoot");
    game.advance(0.1);
    game.back();
    game.frames(1);
    EXPECT_EQ(game.screen(), "Level_Screen");
    EXPECT_TRUE(engine::logContains("Key Back of PhotoShoot zorbel"));
}

TEST(PhotoShoot, TheAlbumKeepsEveryPictureTheCameraTakes) {
    GameHarness game;
    const std::string folder = game.writableDir() + "/photos";
    auto album = std::make_unique<FolderPhotoAlbum>(folder);
    // Ownership moves into setPhotoAlbum below; this plain pointer keeps the album reachable and
    // is valid while it stays installed.
    FolderPhotoAlbum* installed = album.get();
    // Holds the album that setPhotoAlbum handed back and reinstalls it when the test ends, even
    // when an ASSERT returns early.
    const struct Restore {
        std::unique_ptr<PhotoAlbum> previous;
        ~Restore() { setPhotoAlbum(std::move(previous)); }
    } restore{setPhotoAlbum(std::move(album))};

    photoShoot* shoot = enterShoot(game);
    ASSERT_NE(shoot, nullptr);
    std::vector<std::string> saved; // "Image_Save.png" after each picture, overwritten by the next
    for (int picture = 0; picture < 3; ++picture) {
        game.tapNode(*shoot->cameraHotspot);
        saved.push_back(readFile(savedFile(game)));
        game.advance(kCameraAgainSeconds + kSettleSeconds);
    }
    // Has to come before the folder is listed, so that the last pictures are complete on disk.
    installed->finishWriting();

    // Every picture has a file of its own (the album's own test checks the names).
    std::vector<std::string> kept;
    // A directory iterator promises no order, so the files are matched by content below and not by
    // position.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) kept.push_back(readFile(entry.path()));
    ASSERT_EQ(kept.size(), 3u);
    for (std::size_t picture = 0; picture < saved.size(); ++picture) {
        SCOPED_TRACE("picture " + std::to_string(picture + 1));
        EXPECT_THAT(kept, Contains(saved[picture]));
    }
}
