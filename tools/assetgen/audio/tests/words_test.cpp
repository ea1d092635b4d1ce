/*
 * The tests pin down how spoken text is compared: words are first brought to a common form,
 * pronunciations are read for chosen words, and an error rate is computed that forgives words
 * sounding alike.
 */
#include "words.hpp"

#include <gtest/gtest.h>

namespace assetgen::audio {
namespace {

TEST(Words, NormalisesAsTheRecogniserWrites) {
    // Case and outer punctuation go, but the apostrophe inside a word stays.
    EXPECT_EQ(normalWords("Aw, that's a GREAT mask!"),
              (std::vector<std::string>{"aw", "that's", "a", "great", "mask"}));
    EXPECT_EQ(normalWords(" <s> good [noise] one </s> "), (std::vector<std::string>{"good", "one"}));
    // Tokens without a letter, here the dashes and the digit, yield no word at all.
    EXPECT_EQ(normalWords("'quoted' -- 1"), (std::vector<std::string>{"quoted"}));
}

TEST(Words, ReadsOnlyTheWordsAsked) {
    const Pronunciations said =
        readPronunciations("fate F EY T\nfete F EY T\nfete(2) F EH T\ngreat G R EY T\r\n", {"fete", "fate", "missing"});
    // A word absent from the dictionary gets no entry, and the numbered variant is filed under its
    // base word.
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said.at("fete"), (std::set<std::string>{"F EY T", "F EH T"}));
    EXPECT_EQ(said.at("fate"), (std::set<std::string>{"F EY T"}));
}

// The rate is errors divided by the words meant, so extra words can push it above 1: 3 errors over
// 2 words give 1.5.
TEST(Words, CountsErrorsOverTheWordsMeant) {
    const Pronunciations said = {{"fete", {"F EY T"}}, {"fate", {"F EY T"}}, {"fade", {"F EY D"}}};
    const struct {
        const char* meant;
        const char* heard;
        double rate;
    } cases[] = {
        {"Time to dress up!", "time to dress up", 0.0},
        {"Aw, I love that one!", "i love that one", 0.2},              // a deletion
        {"Very good!", "there he died", 1.5},                          // two substitutions, an insertion
        {"Good one!", "", 1.0},                                        // nothing heard
        {"Glimmer Fete!", "glimmer fate", 0.0},                        // said alike
        {"Glimmer Fete!", "glimmer fade", 0.5},                        // not alike
        {"Choose a nice hairstyle!", "choose a nice hair style", 0.0}, // a compound in two parts
        {"I love the hair style", "i love the hairstyle", 0.0},
        {"Aha! I love the steam!", "hi i love this team", 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.meant) + " / " + c.heard);
        EXPECT_NEAR(wordErrorRate(c.meant, c.heard, said), c.rate, 1e-9);
    }
}

} // namespace
} // namespace assetgen::audio
