/*
 * Reads the two line-based source formats, spoken lines and effect recipes, into plain structs,
 * and throws at the first mistake with the source name and line number. Both parsers are callbacks
 * run by forEachLine, which hands them trimmed lines with their numbers. A voice line stands
 * alone, but an effect line changes the block opened last, so there the order of lines matters.
 * splitWords is the tokeniser for effect chains and also serves the score parser.
 */
#include "sources.hpp"

#include <charconv>
#include <map>
#include <stdexcept>

namespace assetgen::audio {

namespace {

// Strips '\r' too, so files with Windows line ends parse the same. The result is a view into the
// caller's text.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

[[noreturn]] void fail(const std::string& source, int line, const std::string& what) {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

// The length test refuses a bare ".mp3", and the comparison is case-sensitive.
bool endsWithMp3(std::string_view name) { return name.size() > 4 && name.substr(name.size() - 4) == ".mp3"; }

// Blank and comment lines are skipped but still counted, so the numbers match what an editor
// shows. A '#' further along a line is ordinary text here.
template <typename Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    int number = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        ++number;
        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() != '#') fn(line, number);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

bool parseNumber(std::string_view s, double& value) {
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    return result.ec == std::errc{} && result.ptr == s.data() + s.size();
}

} // namespace

// A quote matters only at the start of a word: "480-820" in quotes loses them, while a quote
// inside a word is kept as it is. An unclosed quote takes the rest of the text, since a count of
// npos means up to the end.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (text[i] == '"') {
            const auto close = text.find('"', i + 1);
            word = std::string(text.substr(i + 1, close == std::string_view::npos ? close : close - i - 1));
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            const auto end = text.find_first_of(" \t", i);
            word = std::string(text.substr(i, end == std::string_view::npos ? end : end - i));
            i = end == std::string_view::npos ? text.size() : end;
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<VoiceLine> parseVoices(std::string_view text, const std::string& source) {
    std::vector<VoiceLine> voices;
    std::map<std::string, int> seen;
    forEachLine(text, [&](std::string_view line, int number) {
        const auto bar = line.find('|');
        if (bar == std::string_view::npos) fail(source, number, "expected \"<file>.mp3 | <words>\"");
        const std::string_view rest = line.substr(bar + 1);
        // Only the first two bars split the line. A third stays inside the spoken field and is
        // refused below.
        const auto second = rest.find('|');
        VoiceLine voice{std::string(trim(line.substr(0, bar))), std::string(trim(rest.substr(0, second))), {}, number};
        voice.spoken = second == std::string_view::npos ? voice.words : std::string(trim(rest.substr(second + 1)));
        if (!endsWithMp3(voice.file)) fail(source, number, "file name must end in .mp3");
        if (voice.words.empty() || voice.spoken.empty()) fail(source, number, "no words for \"" + voice.file + "\"");
        // Without a respelling, spoken is a copy of words, so this check then covers the words as
        // well.
        if (voice.spoken.find_first_of("\"\\|") != std::string::npos) {
            fail(source, number, "spoken words may not hold '\"', '\\' or a third '|'");
        }
        // The map keeps the line of the first use, which the message quotes.
        if (auto [it, fresh] = seen.emplace(voice.file, number); !fresh) {
            fail(source, number, "\"" + voice.file + "\" already on line " + std::to_string(it->second));
        }
        voices.push_back(std::move(voice));
    });
    return voices;
}

std::vector<EffectRecipe> parseEffects(std::string_view text, const std::string& source) {
    std::vector<EffectRecipe> recipes;
    // Holds indices, not pointers, because recipes may move its elements as it grows.
    std::map<std::string, std::size_t> byName;
    forEachLine(text, [&](std::string_view line, int number) {
        if (line.front() == '[') {
            if (line.back() != ']') fail(source, number, "expected \"[<file>.mp3]\"");
            // The name between the brackets is not trimmed, so inner spaces are part of it.
            std::string file(line.substr(1, line.size() - 2));
            if (!endsWithMp3(file)) fail(source, number, "file name must end in .mp3");
            if (byName.count(file)) fail(source, number, "\"" + file + "\" defined twice");
            byName.emplace(file, recipes.size());
            recipes.push_back(EffectRecipe{file, {}, {}, kEffectLoudness, number});
            return;
        }
        if (recipes.empty()) fail(source, number, "recipe line before any \"[<file>.mp3]\"");
        EffectRecipe& recipe = recipes.back();
        const auto space = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? "" : trim(line.substr(space));
        if (keyword == "at") {
            auto words = splitWords(rest);
            EffectLayer layer;
            if (words.size() < 2 || !parseNumber(words[0], layer.at) || layer.at < 0) {
                fail(source, number, "expected \"at <seconds> synth ...\"");
            }
            if (words[1] != "synth") fail(source, number, "a layer's effects must start with synth");
            layer.effects.assign(words.begin() + 1, words.end());
            recipe.layers.push_back(std::move(layer));
        } else if (keyword == "mix") {
            auto words = splitWords(rest);
            // Several mix lines join into one chain, in the order written.
            recipe.mix.insert(recipe.mix.end(), words.begin(), words.end());
        } else if (keyword == "level") {
            if (!parseNumber(rest, recipe.level) || recipe.level > -6 || recipe.level < -40) {
                fail(source, number, "level must be a dB value between -40 and -6");
            }
        } else if (keyword == "same") {
            const auto it = byName.find(std::string(rest));
            // The open block is already in byName, so its own name is found too; the second test
            // refuses a recipe that copies itself.
            if (it == byName.end() || it->second == recipes.size() - 1) {
                fail(source, number, "\"same\" needs an effect defined above");
            }
            const EffectRecipe& other = recipes[it->second];
            // The copy replaces what this block has gathered so far. Lines after "same" still act
            // on it: "at" and "mix" add to the copied chains and "level" overrides.
            recipe.layers = other.layers;
            recipe.mix = other.mix;
            recipe.level = other.level;
        } else {
            fail(source, number, "unknown keyword \"" + std::string(keyword) + "\"");
        }
    });
    // Checked only at the end, since the layer may come on any line of a block, directly or
    // through "same". The error points at the block's opening line.
    for (const auto& recipe : recipes) {
        if (recipe.layers.empty()) fail(source, recipe.line, "\"" + recipe.file + "\" has no layer");
    }
    return recipes;
}

} // namespace assetgen::audio
