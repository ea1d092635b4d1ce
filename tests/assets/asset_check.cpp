// Checks the generated asset folder against the list of names the game loads.
#include "files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder comes from a macro, so it is fixed when the test is compiled.
const fs::path kAssetDir = GLIMMER_ASSET_DIR;

// Reads one name per line and skips blank lines and those starting with '#'. A list that cannot be
// opened gives an empty vector, which the size check in the first test turns into a failure.
std::vector<std::string> expectedNames() {
    std::ifstream in(EXPECTED_FILES);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // getline() strips only the '\n', so a list with CRLF endings would leave a '\r' on its
        // names and no such file would be found.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') names.push_back(line);
    }
    return names;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test guards the subtraction: with a tail longer than s it would wrap round and
    // compare() would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives the listed names with this extension whose files exist and hold something. The others are
// reported by EveryListedFileExistsAndIsNotEmpty, so the decoding tests do not fail on them a
// second time.
std::vector<std::string> present(const std::string& extension) {
    std::vector<std::string> out;
    for (const auto& n : expectedNames()) {
        std::error_code ec;
        // On failure file_size() returns the largest possible value, which passes the > 0 test, so
        // ec has to be read after the call as well.
        if (endsWith(n, extension) && fs::file_size(kAssetDir / n, ec) > 0 && !ec) out.push_back(n);
    }
    return out;
}

// Spoken sentences are the sound files named in capitals ("GREAT CHOICE .mp3").
bool isVoiceLine(const std::string& name) {
    // Counts on a four-character extension, which holds for the names ending in ".mp3" passed in
    // here.
    const std::string stem = name.substr(0, name.size() - 4);
    // A name of digits alone has no lower case either, so at least one letter is required. The
    // unsigned char parameter keeps bytes above 127 from reaching isalpha() as negative numbers,
    // which is undefined.
    const bool hasLetter = std::any_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isalpha(c); });
    const bool hasLower = std::any_of(stem.begin(), stem.end(), [](unsigned char c) { return std::islower(c); });
    return hasLetter && !hasLower;
}

// Starts each name on a new indented line, so the result can follow a heading directly; an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& names) {
    std::ostringstream s;
    for (const auto& n : names) s << "\n  " << n;
    return s.str();
}

} // namespace

TEST(AssetList, NamesAreUniqueAndExcludeTheSavedPicture) {
    const auto names = expectedNames();
    // An empty list would pass the two checks below, so a minimum length is asked for first.
    ASSERT_GT(names.size(), 100u);
    // The set drops repeated names, so its size falls below the list's when a name occurs twice.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), names.size());
    EXPECT_EQ(unique.count("Image_Save.png"), 0u) << "the game writes this one itself";
}

TEST(AssetFolder, EveryListedFileExistsAndIsNotEmpty) {
    // Names are collected and reported after the loop, so one run shows all the bad files instead
    // of the first.
    std::vector<std::string> missing, empty;
    for (const auto& n : expectedNames()) {
        std::error_code ec;
        const auto size = fs::file_size(kAssetDir / n, ec);
        // After an error the size means nothing, so ec is tested first; a missing file is then not
        // taken for an empty one.
        if (ec)
            missing.push_back(n);
        else if (size == 0)
            empty.push_back(n);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing in " << kAssetDir << ":" << joined(missing);
    EXPECT_TRUE(empty.empty()) << "empty:" << joined(empty);
}

TEST(AssetFolder, PicturesDecode) {
    std::vector<std::string> bad;
    for (const auto& n : present(".png")) {
        SDL_Surface* s = IMG_Load((kAssetDir / n).c_str());
        // A null surface is tested before its fields are read, and one with a bad size is still
        // freed below.
        if (!s || s->w <= 0 || s->h <= 0) bad.push_back(n + ": " + IMG_GetError());
        if (s) SDL_FreeSurface(s);
    }
    EXPECT_TRUE(bad.empty()) << "do not decode:" << joined(bad);
}

TEST(AssetFolder, SoundsDecodeAndVoiceLinesHaveSpeechLength) {
    // Without a sound device this fails, unless SDL is told to use its dummy audio driver.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // Asks what the device was really opened with, because that may differ from the values
    // requested above.
    Mix_QuerySpec(&freq, &format, &channels);
    // Mix_LoadWAV() converts samples to the device's format, so length follows from bytes alone.
    // At 44100 Hz, 2 channels and 16 bits this is 176400 bytes a second, and a chunk of 88200
    // bytes lasts 0.5 s.
    const double bytesPerSecond = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8.0);
    std::vector<std::string> bad;
    for (const auto& n : present(".mp3")) {
        Mix_Chunk* chunk = Mix_LoadWAV((kAssetDir / n).c_str());
        if (!chunk) {
            bad.push_back(n + ": " + Mix_GetError());
            continue;
        }
        const double seconds = chunk->alen / bytesPerSecond;
        // A file can load and still hold no sound. That is checked for any sound, the length
        // limits only for voice lines.
        if (chunk->alen == 0)
            bad.push_back(n + ": no samples");
        else if (isVoiceLine(n) && (seconds < 0.4 || seconds > 6.0))
            bad.push_back(n + ": voice line lasts " + std::to_string(seconds) + " s (0.4 to 6 s expected)");
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

// A definition needs either embedded picture data or the name of a texture file that is in the
// folder.
TEST(AssetFolder, ParticleDefinitionsHaveADictAndTheirTexture) {
    std::vector<std::string> bad;
    for (const auto& n : present(".plist")) {
        pugi::xml_document doc;
        const auto result = doc.load_file((kAssetDir / n).c_str());
        // pugixml gives an empty node for a missing child, so the chain can be followed on any
        // document and one test of dict covers both levels.
        const pugi::xml_node dict = doc.child("plist").child("dict");
        if (!result || !dict) {
            bad.push_back(n + ": not a plist with a <dict> (" + result.description() + ")");
            continue;
        }
        std::string texture;
        bool embedded = false;
        // A plist dict is a flat run of <key> elements, each followed by its value, so the value
        // is the key's next sibling: a textureFileName key followed by <string>a.png</string>
        // gives "a.png".
        for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
            const std::string k = key.text().get();
            if (k == "textureFileName") texture = key.next_sibling().text().get();
            // An empty textureImageData element does not count as a picture; the definition then
            // still needs its texture file.
            if (k == "textureImageData") embedded = !std::string(key.next_sibling().text().get()).empty();
        }
        if (embedded) continue;
        if (texture.empty())
            bad.push_back(n + ": no textureFileName");
        else if (!fs::exists(kAssetDir / texture))
            bad.push_back(n + ": texture " + texture + " missing");
    }
    EXPECT_TRUE(bad.empty()) << joined(bad);
}

TEST(AssetFolder, SkeletonHasTheTitleAnimationsAndItsAtlasRegions) {
    if (!fs::exists(kAssetDir / "girl.json") || !fs::exists(kAssetDir / "girl.atlas"))
        GTEST_SKIP() << "no skeleton yet";
    // With exceptions switched off, bad JSON comes back as a discarded value, so the test can name
    // the file.
    const auto json = nlohmann::json::parse(readFile(kAssetDir / "girl.json"), nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << "girl.json is not valid JSON";
    // json is const, and operator[] on a const object needs the key to exist, so the animation
    // lookups below depend on this check.
    ASSERT_TRUE(json.contains("bones") && json.contains("slots") && json.contains("animations"));
    for (const char* name :
         {"idle_Happy_full", "idle_Happy_full_EB", "idle_Happy_full_looking_down_side_EB",
          "idle_Happy_full_looking_left_side_EB", "idle_Happy_full_looking_right_side_EB",
          "idle_Happy_full_looking_up_side_EB", "idle_normal_EB", "idle_normal_looking_down_side_EB",
          "idle_normal_looking_left_side_EB", "idle_normal_looking_right_side_EB", "idle_normal_looking_up_side_EB",
          "idle_movement_1", "idle_movement_2", "idle_movement_3", "idle_movement_4", "idle_movemany_5"})
        EXPECT_TRUE(json["animations"].contains(name)) << "animation " << name << " missing";

    // Atlas: page picture, its size, and every region inside the page.
    std::ifstream atlas(kAssetDir / "girl.atlas");
    // The first non-empty line is the page. region is the name that the indented lines after it
    // belong to, and stays empty until the first one is met.
    std::string page, line, region;
    int pageW = 0, pageH = 0;
    std::map<std::string, std::array<int, 4>> regions;
    while (std::getline(atlas, line)) {
        if (line.empty()) continue;
        if (page.empty()) {
            page = line;
            continue;
        }
        // A size at the start of a line, before any region, is the page's: "size: 1024, 512" sets
        // pageW and pageH, while an indented "  size: 40, 60" belongs to a region.
        if (line.rfind("size:", 0) == 0 && regions.empty() && region.empty()) {
            std::sscanf(line.c_str(), "size: %d, %d", &pageW, &pageH);
        } else if (line[0] != ' ') {
            region = line;
            // A region with no size line keeps its zeros, which the check below refuses.
            regions[region] = {0, 0, 0, 0};
        } else if (line.find("xy:") != std::string::npos) {
            // The blank at the start of the pattern matches an indent of any depth.
            std::sscanf(line.c_str(), " xy: %d, %d", &regions[region][0], &regions[region][1]);
        } else if (line.find("size:") != std::string::npos) {
            std::sscanf(line.c_str(), " size: %d, %d", &regions[region][2], &regions[region][3]);
        }
    }
    SDL_Surface* pic = IMG_Load((kAssetDir / page).c_str());
    // An assertion, because pic is read on the next lines.
    ASSERT_NE(pic, nullptr) << "atlas page " << page << ": " << IMG_GetError();
    EXPECT_EQ(pic->w, pageW);
    EXPECT_EQ(pic->h, pageH);
    SDL_FreeSurface(pic);
    for (const auto& [name, r] : regions)
        EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= pageW && r[1] + r[3] <= pageH)
            << "region " << name << " lies outside the page";
    for (const auto& [slot, attachments] : json["skins"]["default"].items())
        for (const auto& [att, value] : attachments.items()) {
            // An attachment without a "region" entry uses its own name as the name of the region.
            const std::string reg = value.value("region", att);
            EXPECT_TRUE(regions.count(reg)) << "slot " << slot << " attachment " << att << ": no atlas region " << reg;
        }
}

// Pictures that take each other's place on one sprite must share a pixel size, because a
// sprite keeps its rectangle when its texture is swapped.
TEST(AssetFolder, SwappedPicturesShareOnePixelSize) {
    // Fills the pattern with the numbers from from to to, both included: "hair_%d.png" with 1 and
    // 3 gives hair_1.png, hair_2.png and hair_3.png.
    auto range = [](const char* pattern, int from, int to) {
        std::vector<std::string> v;
        char buf[128];
        for (int i = from; i <= to; ++i) {
            std::snprintf(buf, sizeof buf, pattern, i);
            v.emplace_back(buf);
        }
        return v;
    };
    // a is a copy, so it can be extended and returned without changing the caller's list.
    auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Sizes are compared within one inner list, never between two of them.
    std::vector<std::vector<std::string>> families = {
        range("hair (%d).png", 0, 8),
        range("Eye (%d).png", 0, 8),
        range("Lips (%d).png", 1, 8),
        range("eye lesh (%d).png", 0, 7),
        range("Eye shedow (%d).png", 1, 9),
        range("glow (%d).png", 1, 9),
        range("Shoes_%d.png", 1, 8),
        range("hair_%d.png", 1, 8),
        plus(range("Dress_%d.png", 1, 8), {"phase4_dress.png"}),
        {"Phase1_big_pluker.png", "Phase1_big_pluker2.png"},
        {"sound-on.png", "sound-off.png"},
        {"sound-on-bg.png", "sound-off-bg.png"},
        {"hair_btn.png", "hair_btn_selected.png"},
        {"dress_btn.png", "dress_btn_selected.png"},
        {"accessories_btn.png", "accessories_btn_selected.png"},
        {"shoes_btn.png", "shoes_btn_selected.png"},
    };
    // Each grey thumbnail is paired with its coloured number only, so pair 1 and pair 2 may differ
    // in size.
    for (int i = 1; i <= 10; ++i)
        families.push_back(
            {"phase4_grey_thumb_" + std::to_string(i) + ".png", "phase4_thumb_" + std::to_string(i) + ".png"});

    for (const auto& family : families) {
        // Groups the names by size. A family that agrees has one entry; with two or more, the
        // report shows which files have which size.
        std::map<std::pair<int, int>, std::vector<std::string>> sizes;
        for (const auto& n : family) {
            SDL_Surface* s = IMG_Load((kAssetDir / n).c_str());
            if (!s) continue; // missing files are reported by the existence check
            sizes[{s->w, s->h}].push_back(n);
            SDL_FreeSurface(s);
        }
        std::ostringstream report;
        for (const auto& [wh, names] : sizes)
            report << "\n  " << wh.first << " x " << wh.second << ":" << joined(names);
        // At most one rather than exactly one, because a family with no loadable picture leaves
        // the map empty.
        EXPECT_LE(sizes.size(), 1u) << "one sprite, several sizes:" << report.str();
    }
}
