/*
 * Checks that FolderPhotoAlbum writes pictures as PNG files under separate names, in the order
 * taken, and reports a folder it cannot use. keep() only hands a picture over, so the tests call
 * finishWriting() or destroy the album before they look at the folder or the log. A fixed clock
 * makes the names collide on purpose.
 */
#include "counting.h"
#include "files.h"
#include "platform/FolderPhotoAlbum.h"
#include "temp_dir.h"

#include <engine/log.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// A picture of 4 × 3 pixels in one colour; the red value tells the pictures apart once they are
// read back.
engine::Image solid(std::uint8_t red) {
    engine::Image image{4, 3, {}};
    for (int i = 0; i < 4 * 3; ++i) image.rgba.insert(image.rgba.end(), {red, 40, 200, 255});
    return image;
}

// One moment for every picture, so that every name after the first needs its number.
std::time_t newYear() { return 1767225600; }

std::size_t filesIn(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file();
    return n;
}

} // namespace

TEST(FolderPhotoAlbum, KeepsEveryPictureUnderANameOfItsOwnInTheOrderTaken) {
    const TempDir dir;
    // Neither folder level exists yet; the album has to create both.
    const std::string folder = dir.file("deep/photos");
    FolderPhotoAlbum album(folder, newYear);
    for (std::uint8_t red : {10, 20, 30}) album.keep(solid(red));
    album.keep(engine::Image{}); // nothing to keep
    album.finishWriting();

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    // Three files from four calls: the empty picture left none.
    ASSERT_EQ(names.size(), 3u);
    // The first picture has the plain name; the later ones add -2, -3.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Length goes first because '-' sorts before '.', so plain text order would put "x-2.png"
        // ahead of "x.png".
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    const std::string first = names[0].substr(0, names[0].size() - 4);
    // Local time: the last day of 2025 or the first of 2026, wherever the test runs.
    EXPECT_THAT(first,
                testing::AnyOf(testing::StartsWith("photo_2025-12-31_"), testing::StartsWith("photo_2026-01-01_")));
    EXPECT_EQ(names[1], first + "-2.png");
    EXPECT_EQ(names[2], first + "-3.png");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const engine::Image kept = engine::Image::fromFile(folder + "/" + names[i]);
        ASSERT_EQ(kept.width, 4);
        // Red values of 10, 20 and 30 show that the numbers follow the order of the calls.
        EXPECT_EQ(kept.pixel(2, 1).r, 10 * (i + 1));
    }
}

TEST(FolderPhotoAlbum, PicturesStillWaitingAreWrittenBeforeItCloses) {
    const TempDir dir;
    {
        FolderPhotoAlbum album(dir.path(), newYear);
        // No finishWriting() here: the destructor at the end of the scope must write what still
        // waits.
        for (std::uint8_t red : {10, 20, 30, 40}) album.keep(solid(red));
    }
    EXPECT_EQ(filesIn(dir.path()), 4u);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().extension(), ".png") << "no half-written picture left behind";
}

TEST(FolderPhotoAlbum, AFolderItCannotWriteIsLoggedOnTheCallersThread) {
    const TempDir dir;
    // A plain file at the folder's path makes creating the folder fail.
    writeFile(dir.file("photos"), "a file where the folder should be");
    engine::clearLog();
    FolderPhotoAlbum album(dir.file("photos"), newYear);
    album.keep(solid(10));
    album.finishWriting();
    EXPECT_EQ(countLines(engine::logLines(), "Photo album: cannot keep"), 1u);
    album.keep(solid(20)); // and it goes on taking pictures
    album.finishWriting();
    // The log was not cleared in between, so two lines mean one for each lost picture.
    EXPECT_EQ(countLines(engine::logLines(), "Photo album: cannot keep"), 2u);
}
