/*
 * Presses the effects and music switches by tapping them on two screens and compares what each
 * press did to the audio, the flag and the button's picture. A Screen pairs a function that
 * travels there with one that hands back a SwitchButton, so pressTwice can run the same steps on
 * either. The outcome is gathered into a Press and compared whole with the expected one. The flags
 * and setting_makeup live outside the screens, and a panel button can be had only once
 * toMakeUpPanel has run. The second test carries one choice from screen to screen and through the
 * background.
 */
#include "GameHarness.h"
#include "GameState.h"
#include "Level_Screen.h"
#include "Main_Screen.h"
#include "SettingPanel.h"
#include "SoundSwitches.h"

#include <engine/sprite.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

using ::testing::ElementsAre;

namespace {

using Op = engine::RecordingAudio::Op;

// Keeps only the last part of the texture's path, so the expected names hold wherever the pictures
// are stored. A null pointer or a node that is not a sprite fails the cast and never reaches the
// texture.
std::string fileName(const engine::Node* picture) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(picture);
    return sprite ? std::filesystem::path(sprite->getTexture()->getName()).filename().string() : "";
}

// The audio calls since the last clear, as text (a play shows the effects volume it met).
std::vector<std::string> audioCalls(GameHarness& game) {
    std::vector<std::string> out;
    for (const auto& call : game.audio().getCalls()) {
        // The cast drops the fraction: a volume of 0.5 would read as 0. That is enough for
        // switches that go between 0 and 1.
        const std::string volume = std::to_string(static_cast<int>(call.volume));
        switch (call.op) {
        case Op::PlayEffect: out.push_back("play " + call.file + " at " + volume); break;
        case Op::SetEffectsVolume: out.push_back("effects volume " + volume); break;
        case Op::SetMusicVolume: out.push_back("music volume " + volume); break;
        case Op::ResumeMusic: out.push_back("resume music"); break;
        case Op::PauseMusic: out.push_back("pause music"); break;
        // Any other call still takes a place in the list, so an unexpected one makes the
        // comparison fail instead of passing unseen.
        default: out.push_back("other"); break;
        }
    }
    return out;
}

// A screen's button for one switch: how to press it and the picture it shows.
struct SwitchButton {
    std::function<void()> press;
    // Asked again after each press, because the picture changes with the switch.
    std::function<std::string()> picture;
};

void toTitle(GameHarness& game) { game.launchToTitle(); }

// Returns void because ASSERT_NE leaves the function it stands in with a plain return.
void toMakeUpPanel(GameHarness& game) {
    game.launchToTitle();
    game.tapNode(*game.layer<Main_Screen>()->playButton);
    game.advance(1.0 + 3.6);
    game.tapNode(*game.layer<Level_Screen>()->makeupButton);
    game.advance(1.6);
    ASSERT_NE(setting_makeup, nullptr);
    game.tapNode(*setting_makeup->settingItem);
    game.advance(0.75);
}

// The two functions hold the game by reference and the button by pointer, so they work only while
// both the game and the title screen exist.
SwitchButton titleButton(GameHarness& game, SoundSwitch which) {
    auto* title = game.layer<Main_Screen>();
    engine::Sprite* button = which == SoundSwitch::Effects ? title->effectsButton : title->musicButton;
    return {[&game, button] { game.tapNode(*button); }, [button] { return fileName(button); }};
}

// The panel's switches are menu items, not bare sprites, so the picture is read from the item's
// normal image and fetched anew at each asking.
SwitchButton panelButton(GameHarness& game, SoundSwitch which) {
    engine::MenuItemImage* item = which == SoundSwitch::Effects ? setting_makeup->soundItem : setting_makeup->musicItem;
    return {[&game, item] { game.tapNode(*item); }, [item] { return fileName(item->getNormalImage()); }};
}

// The reach function must run before the button function, which looks its node up on the screen
// reached.
struct Screen {
    const char* name;
    void (*reach)(GameHarness&);
    SwitchButton (*button)(GameHarness&, SoundSwitch);
};

// What one press did.
struct Press {
    std::vector<std::string> audio;
    // The flag of the switch pressed: sound_flag for effects, sound_flag_bg for music.
    int flag;
    std::string picture;
    bool musicPlaying;
    bool operator==(const Press&) const = default;
};

// Lets a failed EXPECT_EQ print both presses in words.
std::ostream& operator<<(std::ostream& out, const Press& p) {
    out << "{";
    for (const auto& call : p.audio) out << call << "; ";
    return out << "flag " << p.flag << ", " << p.picture << ", music " << (p.musicPlaying ? "playing" : "not playing")
               << "}";
}

// Presses a switch's button twice, from on (the launch state) to off and back on. The music is
// paused first, so switching it on shows whether it resumes.
std::array<Press, 2> pressTwice(const Screen& screen, SoundSwitch which) {
    GameHarness game;
    screen.reach(game);
    const SwitchButton button = screen.button(game, which);
    game.audio().pauseBackgroundMusic();
    std::array<Press, 2> presses;
    for (Press& press : presses) {
        // Cleared inside the loop, so neither the way here, the pause above nor the first press
        // shows up in the second list.
        game.clearRecords();
        button.press();
        press = {audioCalls(game), which == SoundSwitch::Effects ? sound_flag : sound_flag_bg, button.picture(),
                 game.audio().isBackgroundMusicPlaying()};
    }
    return presses;
}

} // namespace

TEST(SoundSwitches, TheTitleScreenAndTheSettingsPanelSwitchAlike) {
    const Screen title{"title screen", &toTitle, &titleButton};
    const Screen panel{"settings panel", &toMakeUpPanel, &panelButton};
    struct Case {
        const char* name;
        SoundSwitch which;
        Press off, on;
    };
    // The click is played before the volume changes: effects going off click at 1 and then drop to
    // 0, and coming on they click at 0 and then rise to 1. The music switch leaves the effects
    // volume alone, so both its clicks are at 1. Only music coming on resumes the paused track,
    // hence the single true.
    const std::array<Case, 2> cases{{
        {"effects",
         SoundSwitch::Effects,
         {{"play other button.mp3 at 1", "effects volume 0"}, 0, "sound-off.png", false},
         {{"play other button.mp3 at 0", "effects volume 1"}, 1, "sound-on.png", false}},
        {"music",
         SoundSwitch::Music,
         {{"play other button.mp3 at 1", "music volume 0"}, 0, "sound-off-bg.png", false},
         {{"play other button.mp3 at 1", "music volume 1", "resume music"}, 1, "sound-on-bg.png", true}},
    }};
    for (const Case& c : cases) {
        for (const Screen* screen : {&title, &panel}) {
            SCOPED_TRACE(std::string(c.name) + " on the " + screen->name);
            const auto presses = pressTwice(*screen, c.which);
            EXPECT_EQ(presses[0], c.off);
            EXPECT_EQ(presses[1], c.on);
        }
    }
}

TEST(SoundSwitches, TheChoiceHoldsOnEveryScreenAndAcrossATripToTheBackground) {
    GameHarness game;
    game.launchToTitle();
    auto* title = game.layer<Main_Screen>();
    game.tapNode(*title->musicButton);
    game.tapNode(*title->effectsButton);

    // The phase chooser keeps both silent; the make-up panel shows both off.
    game.tapNode(*title->playButton);
    game.advance(1.1);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(game.audio().getBackgroundMusicVolume(), 0.0f);
    game.advance(3.6);
    game.tapNode(*game.layer<Level_Screen>()->makeupButton);
    game.advance(1.6);
    ASSERT_NE(setting_makeup, nullptr);
    EXPECT_EQ(fileName(setting_makeup->soundItem->getNormalImage()), "sound-off.png");
    EXPECT_EQ(fileName(setting_makeup->musicItem->getNormalImage()), "sound-off-bg.png");

    // Away and back: nothing switched off comes back.
    game.session().enterBackground();
    // Cleared between leaving and returning, so only what the return does is checked.
    game.clearRecords();
    game.session().enterForeground();
    EXPECT_THAT(audioCalls(game), ::testing::IsEmpty());
    EXPECT_TRUE(game.audio().isMusicPaused());

    // Music on from the panel; away and back again brings it back at full volume.
    game.tapNode(*setting_makeup->settingItem);
    game.advance(0.75);
    game.tapNode(*setting_makeup->musicItem);
    game.session().enterBackground();
    game.clearRecords();
    game.session().enterForeground();
    // Effects are still off, so the return makes no call for them.
    EXPECT_THAT(audioCalls(game), ElementsAre("music volume 1", "resume music"));

    // The title screen shows what the panel chose.
    game.advance(2.1);
    game.back();
    game.frames(1);
    ASSERT_EQ(game.screen(), "Level_Screen");
    game.advance(3.1);
    game.back();
    game.frames(1);
    ASSERT_EQ(game.screen(), "Main_Screen");
    // The layer is looked up afresh, since the title screen was left after the first pointer was
    // taken.
    EXPECT_EQ(fileName(game.layer<Main_Screen>()->musicButton), "sound-on-bg.png");
    EXPECT_EQ(fileName(game.layer<Main_Screen>()->effectsButton), "sound-off.png");
}
