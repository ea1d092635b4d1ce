#pragma once

#include "levels.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace assetgen::audio {

/// What a sound of the game is made from.
enum class Kind { Voice, Effect, Music };

/// One spoken line: the runtime file name, the words a listener should hear, and how they are
/// spelled for the synthesiser (the words themselves unless respelled).
struct VoiceLine {
    std::string file;
    std::string words;
    std::string spoken;
    int line = 0;
};

/// One layer of an effect: a sox effect chain on a null input (it must start with `synth`),
/// delayed by `at` seconds before it is mixed with the other layers.
struct EffectLayer {
    double at = 0.0;
    std::vector<std::string> effects;
};

/// How one effect file is synthesised: layers mixed together, then the `mix` chain.
struct EffectRecipe {
    std::string file;
    std::vector<EffectLayer> layers;
    std::vector<std::string> mix;
    double level = kEffectLoudness; // LUFS
    int line = 0;
};

/// Parse voices.txt: "<file>.mp3 | <words>" or "<file>.mp3 | <words> | <spoken>" per line; '#'
/// starts a comment line.
/// Spaces inside the file name, including one before ".mp3", are kept. Throws on errors.
std::vector<VoiceLine> parseVoices(std::string_view text, const std::string& source);

/// Parse an effect recipe file of "[file.mp3]" blocks holding "at <seconds> <sox effects>",
/// "mix <sox effects>", "level <dB>" and "same <other file.mp3>" lines. Throws on errors.
std::vector<EffectRecipe> parseEffects(std::string_view text, const std::string& source);

/// Split on blanks; a token in double quotes may hold spaces.
std::vector<std::string> splitWords(std::string_view text);

} // namespace assetgen::audio
