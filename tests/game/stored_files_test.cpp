// The files the game leaves on a player's machine: later versions must find and read them.
#include "GameHarness.h"
#include "GameState.h"
#include "LanguageSelection.h"
#include "Main_Screen.h"
#include "env_guard.h"
#include "pin_libraries.h"

#include <engine/files.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace {

GameOptions headless() {
    GameOptions options;
    options.host.headless = true;
    options.host.realAudio = false;
    options.host.drawFrames = false;
    options.deviceLanguage = "en";
    return options;
}

} // namespace

TEST(StoredFiles, TheLanguageAnEarlierVersionSavedIsReadFromTheGamesOwnFolder) {
    TempDir home;
    EnvGuard env;
    env.set("XDG_DATA_HOME", home.path().c_str());
    std::filesystem::create_directories(home.file("glimmer-fete"));
    // What an earlier version wrote after a child picked the seventh language.
    std::ofstream(home.file("glimmer-fete/settings.json"))
        << R"({"format": "glimmer-fete settings", "version": 1,)"
        << R"( "values": {"IsLocalAppLanguage": true, "MyMultiLanguageID": 6}})";

    GameSession session(headless());
    ASSERT_TRUE(session.isOk());
    EXPECT_EQ(session.host().getFiles().getWritableDir(), home.file("glimmer-fete/"));
    session.launch();
    pinLoadedLibraries(); // so the leak checker can name what the libraries loaded so far keep
    EXPECT_EQ(LanguageID, 6);
    engine::Director::instance().reset();
}

TEST(StoredFiles, APickedLanguageIsSavedInTheFormatEarlierVersionsRead) {
    const TempDir folder;
    {
        GameHarness game(inFolder(folder.path()));
        game.launchToTitle();
        game.tapNode(*game.layer<Main_Screen>()->languageButton);
        ASSERT_NE(Multi, nullptr);
        game.tapNode(*Multi->languageButtons[9]);
        game.frames(1);
    }
    std::ifstream in(folder.file("settings.json"));
    ASSERT_TRUE(in) << "no settings.json in the writable folder";
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json saved = nlohmann::json::parse(text.str());
    EXPECT_EQ(saved["format"], "glimmer-fete settings");
    EXPECT_EQ(saved["version"], 1);
    EXPECT_EQ(saved["values"]["IsLocalAppLanguage"], true);
    EXPECT_EQ(saved["values"]["MyMultiLanguageID"], 9);
}
