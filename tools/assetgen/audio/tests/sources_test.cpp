/*
 * Tests the parsers for voices, effects and scores, and the MIDI writer, on short texts written
 * inline. For each parser one test reads a good text and compares the resulting fields, and
 * another feeds it broken texts that have to throw. The last test leaves the inline texts behind:
 * it parses the real source folder and compares the file names it would produce with a fixed list.
 * That one therefore fails on a mistake in the assets as well as in the code.
 */
#include "score.hpp"
#include "sources.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen::audio {
namespace {

// Two of the names differ only by the space before ".mp3" and have to stay two separate files, so
// trimming may touch the ends of a field but not its inside. The text also mixes in a comment
// holding a bar, a blank line, a Windows line end and a last line with no newline.
TEST(Voices, KeepsOddFileNamesExactly) {
    const auto voices = parseVoices("# comment | with a bar\n"
                                    "GREAT CHOICE .mp3 | Great choice!\n"
                                    "\n"
                                    "  GREAT CHOICE.mp3|Great choice! \r\n"
                                    "THAT'S A LOVELY 1.mp3 | That's a lovely one!\n"
                                    "GLIMMERFETE.mp3 | Glimmer Fete! | Glimmer Fate!",
                                    "voices.txt");
    // Six lines go in; the comment and the blank one yield no voice.
    ASSERT_EQ(voices.size(), 4u);
    EXPECT_EQ(voices[0].file, "GREAT CHOICE .mp3");
    EXPECT_EQ(voices[1].file, "GREAT CHOICE.mp3");
    EXPECT_EQ(voices[1].words, "Great choice!");
    EXPECT_EQ(voices[2].file, "THAT'S A LOVELY 1.mp3");
    EXPECT_EQ(voices[2].line, 5);
    // Unless respelled, the synthesiser reads the words themselves.
    EXPECT_EQ(voices[1].spoken, "Great choice!");
    // The third field changes only what the synthesiser reads; the words a listener should hear
    // stay as written.
    EXPECT_EQ(voices[3].words, "Glimmer Fete!");
    EXPECT_EQ(voices[3].spoken, "Glimmer Fate!");
}

// Each string is a whole file with one fault. The loop checks only the exception type, not the
// message, so a new case should be valid apart from the fault it is there for.
TEST(Voices, RejectsBrokenLines) {
    const char* cases[] = {
        "BEAUTIFUL.mp3 Beautiful",                  // no separator
        "BEAUTIFUL.wav | Beautiful",                // not an mp3
        "BEAUTIFUL.mp3 |  ",                        // nothing to say
        "BEAUTIFUL.mp3 | Say \"hi\"",               // would break the festival script
        "BEAUTIFUL.mp3 | One\nBEAUTIFUL.mp3 | Two", // made twice
        "BEAUTIFUL.mp3 | Beautiful |  ",            // a respelling of nothing
        "BEAUTIFUL.mp3 | Beautiful | Bew | tiful",  // a fourth field
        "BEAUTIFUL.mp3 | Hi | Say \"hi\"",          // a respelling that would break the script
    };
    for (const char* text : cases) {
        EXPECT_THROW(parseVoices(text, "voices.txt"), std::runtime_error) << text;
    }
}

// The second block has nothing but a "same" line, so whatever it holds must have come from the
// first. Their names differ only in the case of one letter, which also shows that names are
// compared exactly.
TEST(Effects, ParsesLayersMixLevelAndCopies) {
    const auto effects = parseEffects("[other button.mp3]\n"
                                      "at 0    synth 0.2 pluck 784 fade q 0.003 0.2 0.15\n"
                                      "at 0.05 synth 0.1 sine \"480-820\"\n"
                                      "mix lowpass 4500\n"
                                      "mix reverb 25\n"
                                      "level -26\n"
                                      "[Other button.mp3]\n"
                                      "same other button.mp3\n",
                                      "effects.txt");
    ASSERT_EQ(effects.size(), 2u);
    const EffectRecipe& button = effects[0];
    ASSERT_EQ(button.layers.size(), 2u);
    EXPECT_DOUBLE_EQ(button.layers[1].at, 0.05);
    // The quotes around 480-820 are gone, and the chain starts at synth because the time before it
    // went into the layer's at.
    EXPECT_EQ(button.layers[1].effects, (std::vector<std::string>{"synth", "0.1", "sine", "480-820"}));
    // Two mix lines end up as one chain, in the order they were written.
    EXPECT_EQ(button.mix, (std::vector<std::string>{"lowpass", "4500", "reverb", "25"}));
    EXPECT_DOUBLE_EQ(button.level, -26);
    EXPECT_EQ(effects[1].file, "Other button.mp3");
    EXPECT_EQ(effects[1].layers.size(), 2u);
    EXPECT_EQ(effects[1].mix, button.mix);
    // The level is copied along with the layers and the mix.
    EXPECT_DOUBLE_EQ(effects[1].level, -26);
}

// The comments beside the cases name the fault. The last one defines the same file twice, with
// both blocks complete, so the repeated name is what makes it fail.
TEST(Effects, RejectsBrokenRecipes) {
    const char* cases[] = {
        "at 0 synth 0.1 sine 440",                   // before any block
        "[a.mp3]\nat 0 sine 440",                    // layer without synth
        "[a.mp3]\nat -1 synth 0.1 sine 440",         // negative time
        "[a.mp3]\nmix reverb",                       // no layer
        "[a.mp3]\nat 0 synth 0.1 sine 440\nlevel 0", // would clip
        "[a.mp3]\nsame b.mp3",                       // unknown copy
        "[a.mp3]\nat 0 synth 0.1 sine 440\nloud 3",  // unknown keyword
        "[a.mp3]\nat 0 synth 0.1 sine 440\n[a.mp3]\nat 0 synth 0.1 sine 440",
    };
    for (const char* text : cases) {
        EXPECT_THROW(parseEffects(text, "effects.txt"), std::runtime_error) << text;
    }
}

// Section A is 4 beats long: the lead plays 1 + 0.5 + 0.5 beats and then rests for 2, against one
// chord of 4 beats in the keys. Section B is 2 beats long and only the lead plays in it. The '#'
// after the blanks opens a comment, while those in c#4 and f#5 are sharps.
TEST(Score, PitchesLengthsChordsAndForm) {
    const Score score = parseScore("tempo 120\nmeter 2\ntail 4\n"
                                   "track lead program 10 gate 0.5\n"
                                   "track keys program 0 gate 1\n"
                                   "section A\n"
                                   "lead v90 | c4 c#4:0.5 bb3 | r:2 |   # sticky lengths\n"
                                   "keys | c4+e4+g4:4 |\n"
                                   "section B\n"
                                   "lead | b4:1 f#5 |\n"
                                   "form A B A\n"
                                   "post lowpass 9000\n",
                                   "t.score");
    // The form A B A gives 4 + 2 + 4 beats; the tail of 4 is not part of it.
    EXPECT_DOUBLE_EQ(score.lengthBeats, 10);
    EXPECT_EQ(score.post, (std::vector<std::string>{"lowpass", "9000"}));
    EXPECT_DOUBLE_EQ(score.secondsPerBeat(), 0.5);
    // A has three lead notes and three chord notes and is played twice; B adds two.
    ASSERT_EQ(score.notes.size(), 2 * 6 + 2u);
    struct Expect {
        int track;
        double beat, length;
        int pitch, velocity;
    };
    // The first nine notes: A's six, B's two at beats 4 and 5, and the opening note of the second
    // A at beat 6. Lead lengths are halved by its gate, so a written 0.5 becomes 0.25, while the
    // keys keep their full 4 beats. The lead is back at velocity 80 in B because v90 held only for
    // the line it stood on.
    const Expect expected[] = {
        {0, 0, 0.5, 60, 90}, {0, 1, 0.25, 61, 90}, {0, 1.5, 0.25, 58, 90}, {1, 0, 4, 60, 80},   {1, 0, 4, 64, 80},
        {1, 0, 4, 67, 80},   {0, 4, 0.5, 71, 80},  {0, 5, 0.5, 78, 80},    {0, 6, 0.5, 60, 90},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const ScoreNote& note = score.notes[i];
        const Expect& want = expected[i];
        EXPECT_EQ(note.track, want.track) << i;
        EXPECT_DOUBLE_EQ(note.beat, want.beat) << i;
        EXPECT_DOUBLE_EQ(note.length, want.length) << i;
        EXPECT_EQ(note.pitch, want.pitch) << i;
        EXPECT_EQ(note.velocity, want.velocity) << i;
    }
    // Channels count from zero in the order the tracks are declared.
    EXPECT_EQ(score.tracks[1].channel, 1);
}

TEST(Score, RejectsScoresThatDoNotAddUp) {
    // Leaves section A open with two tracks in a meter of 4, so each body goes straight on with
    // notes. Track b is silent in most cases, which the parser allows, so that is not what makes
    // them fail.
    const std::string head = "meter 4\ntrack a program 0\ntrack b program 0\nsection A\n";
    // In the first case the bar line falls at beat 3, or 0.75 of a bar, and throws while the line
    // is read. The third adds up to 6 beats, a bar and a half, which shows only in the check after
    // the last line.
    const char* cases[] = {
        "a c4:3 | c4 |\nform A",             // bar line off the bar
        "a c4:4\nb c4:8\nform A",            // tracks differ in length
        "a c4:6\nform A",                    // not whole bars
        "a c4:4\nform A B",                  // unknown section
        "a h4:4\nform A",                    // not a note
        "a c4:0\nform A",                    // zero length
        "a v200 c4:4\nform A",               // velocity out of range
        "a c4:4",                            // no form
        "a c4:4\ntrack c program 0\nform A", // track after a section
        "z c4:4\nform A",                    // unknown track
    };
    for (const char* body : cases) {
        EXPECT_THROW(parseScore(head + body, "t.score"), std::runtime_error) << body;
    }
}

// A meter of 1 lets a single beat be a whole section, and a gate of 1 keeps the note at its full
// 480 ticks, so the expected bytes can be worked out by hand.
TEST(Score, WritesStandardMidi) {
    const Score score = parseScore("tempo 120\nmeter 1\ntail 1\ntrack a program 10 volume 100 gate 1\n"
                                   "section A\na | c4 |\nform A\n",
                                   "t.score");
    const std::string midi = toMidi(score);
    // The length of 14 is given because the header holds zero bytes, at which a plain C string
    // would end. After the tag come the data size 6, format 1, two tracks and 01 e0, which is 480.
    const std::string header("MThd\0\0\0\x06\0\x01\0\x02\x01\xe0", 14);
    ASSERT_GE(midi.size(), header.size());
    EXPECT_EQ(midi.substr(0, 14), header);
    // 120 beats a minute is 500000 us a beat.
    EXPECT_NE(midi.find(std::string("\xff\x51\x03\x07\xa1\x20", 6)), std::string::npos);
    // Program 10 on channel 0, then the note one beat (480 ticks = 83 60) long.
    EXPECT_NE(midi.find(std::string("\xc0\x0a", 2)), std::string::npos);
    // Delta 0 after the set-up events, note-on for key 3c (60) at velocity 50 (80, the default),
    // then 83 60 ticks later the note-off for the same key.
    EXPECT_NE(midi.find(std::string("\x00\x90\x3c\x50\x83\x60\x80\x3c\x00", 9)), std::string::npos);
    // Both tracks end after the one-beat tail, 480 ticks after the note.
    EXPECT_NE(midi.find(std::string("\x83\x60\xff\x2f\x00", 5)), std::string::npos);
    // The file has to stop exactly at the end mark of its last track.
    EXPECT_EQ(midi.substr(midi.size() - 3), std::string("\xff\x2f\x00", 3));
}

// The game loads its sounds by these exact names; a typo in a source would leave one silent.
TEST(AssetSources, MakeEverySoundTheGameLoads) {
    // The spellings, the capitals and the spaces before ".mp3" are part of the names and must not
    // be tidied. "GREAT CHOICE .mp3" and "GREAT CHOICE.mp3" are two entries, as are "Other
    // button.mp3" and "other button.mp3".
    const std::set<std::string> expected = {"AHA I LOVE THE STEAM .mp3",
                                            "AHA ICE CREAM .mp3",
                                            "AHAA THIS HAIR STYLE IS SUPERB .mp3",
                                            "AW ALL THE PIMPLES ARE GONE .mp3",
                                            "AW BEAUTIFUL EAR RINGS .mp3",
                                            "AW EYE MASK .mp3",
                                            "AW I AM LOOKING SO PRETTY .mp3",
                                            "AW I AM SURE THIS MASK WILL HELP ME .mp3",
                                            "AW I LOVE THAT 1 .mp3",
                                            "AW I NEED SOME TREATMENT FOR THE FACE.mp3",
                                            "AW SUCH A NICE HAND BAG .mp3",
                                            "AW THAT LOOKS GOOD ON ME .mp3",
                                            "AW THAT'S A GREAT MASK .mp3",
                                            "AW THE NECKLESS MATCHES MY DRESS.mp3",
                                            "AWW FEELING GOOD AFTER THE SHOWER .mp3",
                                            "AWW SEEMS GOOD NOW .mp3",
                                            "AWW SO PREETY .mp3",
                                            "BEAUTIFUL.mp3",
                                            "CHOOSE A NICE HAIR STYLE FOR ME .mp3",
                                            "Cucumber pick out.mp3",
                                            "Cucumber put.mp3",
                                            "GLIMMERFETE.mp3",
                                            "GOOD 1 .mp3",
                                            "GREAT CHOICE .mp3",
                                            "GREAT CHOICE.mp3",
                                            "GREAT CLICK.mp3",
                                            "HEY THE FOOT WARE IS AWESOME .mp3",
                                            "I LOVE THE GLERES .mp3",
                                            "I LOVE THIS COLOR .mp3",
                                            "I LOVE THIS FOOT WARE.mp3",
                                            "I LOVE THIS HAIR ACCESORIES .mp3",
                                            "I LOVED IT .mp3",
                                            "IT MAKES ME LOOK SO BEAUTIFUL.mp3",
                                            "LET'S FIND OUT THE HIDDEN OBJECTS.mp3",
                                            "MY FACE IS SO CLEAN NOW.mp3",
                                            "MY FACE LOOKS MUCH BETTER .mp3",
                                            "Main_music.mp3",
                                            "NICE FRAGRENECE OF THE MASK.mp3",
                                            "Other button.mp3",
                                            "SHOWER AGAIN .mp3",
                                            "THAT'S A LOVELY 1.mp3",
                                            "THAT'S BEAUTIFUL.mp3",
                                            "THAT'S MY FAVORITE PICTURE .mp3",
                                            "TIME TO DRESS UP.mp3",
                                            "TIME TO GET READY.mp3",
                                            "TIME TO TAKE THE PICTURE .mp3",
                                            "Tap button.mp3",
                                            "VERY GOOD .mp3",
                                            "WONDERFUL.mp3",
                                            "WOW MY EYE BROWS ARE IN SHAPE NOW.mp3",
                                            "WOW THAT'S BEAUTIFUL DRESS.mp3",
                                            "blue mask.mp3",
                                            "camera click.mp3",
                                            "dress up sparkle.mp3",
                                            "eyebrow hair pick.mp3",
                                            "green mask.mp3",
                                            "make up sparkle.mp3",
                                            "match sparkle.mp3",
                                            "other button.mp3",
                                            "particle 1.mp3",
                                            "particle 2.mp3",
                                            "pimple remove.mp3",
                                            "pink mask.mp3",
                                            "shower.mp3",
                                            "steam machine.mp3",
                                            "towel.mp3"};
    // A set silently merges repeated entries, so the count catches a name pasted twice or dropped
    // while the list is edited. Change it together with the list.
    ASSERT_EQ(expected.size(), 66u);

    const std::filesystem::path src = GLIMMER_AUDIO_SOURCES;
    // A file that cannot be opened reads as empty text. For voices and effects that gives no
    // names, so the comparison at the end reports them missing; an empty score throws for want of
    // a form line.
    auto read = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    // Gathers names from the three kinds of source. Being a set, it does not depend on the order
    // in which files and lines are read.
    std::set<std::string> made;
    for (const auto& voice : parseVoices(read(src / "voices.txt"), "voices.txt")) made.insert(voice.file);
    for (const auto& effect : parseEffects(read(src / "effects" / "effects.txt"), "effects.txt")) {
        made.insert(effect.file);
    }
    for (const auto& entry : std::filesystem::directory_iterator(src / "music")) {
        // Other files may lie in the music folder without being taken for scores.
        if (entry.path().extension() != ".score") continue;
        const Score score = parseScore(read(entry.path()), entry.path().string());
        // The music has to last at least a minute without its tail. At 96 beats a minute a beat is
        // 0.625 s, so that takes 96 beats.
        EXPECT_GE(score.lengthBeats * score.secondsPerBeat(), 60.0) << entry.path();
        // A score names no output file; its own file name decides, so Main_music.score makes
        // Main_music.mp3.
        made.insert(entry.path().stem().string() + ".mp3");
    }
    // Equality works both ways: it fails for a sound that no source makes and also for a source
    // whose name is not in the list.
    EXPECT_EQ(made, expected);
}

} // namespace
} // namespace assetgen::audio
