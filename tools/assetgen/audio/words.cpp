/*
 * Scores a heard text against the meant one as a word-level edit distance divided by the number of
 * meant words. Both texts go through normalWords, then split compounds are joined on each side
 * using the other side's words. Two words match when spelled alike or when the dictionary gives
 * them a pronunciation in common. readPronunciations keeps only the spellings it is asked for, so
 * a word left out of that set can match by spelling alone.
 */
#include "words.hpp"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace assetgen::audio {

namespace {

bool saidAlike(const std::string& a, const std::string& b, const Pronunciations& said) {
    if (a == b) return true;
    const auto x = said.find(a);
    const auto y = said.find(b);
    if (x == said.end() || y == said.end()) return false;
    // One shared pronunciation is enough, even if the others differ.
    return std::any_of(x->second.begin(), x->second.end(), [&](const std::string& p) { return y->second.count(p); });
}

// Joins neighbours whose concatenation is a word of `other`.
std::vector<std::string> joinCompounds(const std::vector<std::string>& words, const std::vector<std::string>& other) {
    const std::set<std::string> wanted(other.begin(), other.end());
    std::vector<std::string> joined;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // With "hairstyle" wanted, "hair", "style" becomes one word and the extra ++i skips
        // "style", so no word is used in two pairs.
        if (i + 1 < words.size() && wanted.count(words[i] + words[i + 1])) {
            joined.push_back(words[i] + words[i + 1]);
            ++i;
        } else {
            joined.push_back(words[i]);
        }
    }
    return joined;
}

} // namespace

std::vector<std::string> normalWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto start = text.find_first_not_of(" \t\r\n", i);
        if (start == std::string_view::npos) break;
        // find_first_of gives npos for the last token; min turns that into the end of the text.
        const auto end = std::min(text.find_first_of(" \t\r\n", start), text.size());
        const std::string_view token = text.substr(start, end - start);
        i = end;
        if (token.front() == '<' || token.front() == '[') continue;
        std::string word;
        for (unsigned char c : token) {
            if (std::isalpha(c)) word += static_cast<char>(std::tolower(c));
            if (c == '\'' && !word.empty()) word += '\'';
        }
        while (!word.empty() && word.back() == '\'') word.pop_back();
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

Pronunciations readPronunciations(std::string_view dictionary, const std::set<std::string>& words) {
    Pronunciations said;
    while (!dictionary.empty()) {
        const auto end = dictionary.find('\n');
        const std::string_view line = dictionary.substr(0, end);
        dictionary.remove_prefix(end == std::string_view::npos ? dictionary.size() : end + 1);
        const auto space = line.find(' ');
        if (space == std::string_view::npos) continue;
        // "word(2) W ER D" is cut at the bracket and files under "word"; without a bracket, npos
        // loses to the space.
        std::string word(line.substr(0, std::min(space, line.find('('))));
        if (!words.count(word)) continue;
        std::string_view phones = line.substr(space + 1);
        while (!phones.empty() && (phones.back() == '\r' || phones.back() == ' ')) phones.remove_suffix(1);
        said[word].emplace(phones);
    }
    return said;
}

double wordErrorRate(std::string_view meantText, std::string_view heardText, const Pronunciations& said) {
    const auto heard = joinCompounds(normalWords(heardText), normalWords(meantText));
    const auto meant = joinCompounds(normalWords(meantText), heard);
    if (meant.empty()) return heard.empty() ? 0.0 : 1.0;
    // Edit distance over words, one row at a time.
    std::vector<std::size_t> row(heard.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= meant.size(); ++i) {
        // Holds the previous row's value at j - 1, which row[j - 1] has already overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= heard.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min(
                {row[j] + 1, row[j - 1] + 1, diagonal + (saidAlike(meant[i - 1], heard[j - 1], said) ? 0 : 1)});
            diagonal = up;
        }
    }
    // Can exceed 1: "a" heard as "a b c" is two insertions over one word, 2.0.
    return static_cast<double>(row.back()) / static_cast<double>(meant.size());
}

} // namespace assetgen::audio
