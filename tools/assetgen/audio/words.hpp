#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen::audio {

/// Word -> its pronunciations ("G L IH M ER"), from a CMU-style dictionary.
using Pronunciations = std::map<std::string, std::set<std::string>>;

/// The words of a text as a recogniser writes them: lower case, letters and apostrophes only;
/// markers such as "<sil>" or "[noise]" are dropped.
std::vector<std::string> normalWords(std::string_view text);

/// The entries of a dictionary ("word PH ON ES" per line, "word(2) ..." for another way to say
/// it) for the given words only.
Pronunciations readPronunciations(std::string_view dictionary, const std::set<std::string>& words);

/// Word error rate of what was heard against what was meant: substitutions, deletions and
/// insertions over the number of words meant. Words said alike ("fete", "fate") count as the
/// same word, and so does a compound heard as its two parts ("hairstyle", "hair style").
double wordErrorRate(std::string_view meant, std::string_view heard, const Pronunciations& said);

} // namespace assetgen::audio
