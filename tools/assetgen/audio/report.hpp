#pragma once

#include "sources.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen::audio {

/// A sound the report looks at; `words` are what a voice line should be heard to say.
struct Sound {
    Kind kind;
    std::string file;
    std::string words;
};

/// Measures every sound in `folder` (length, loudness, peak, DC offset; what the recogniser
/// hears in each voice line; the music's lead-in), prints a table and the figures the set is
/// held to, and returns 0 when every limit of levels.hpp is met.
int report(const std::filesystem::path& folder, const std::vector<Sound>& sounds, unsigned jobs);

} // namespace assetgen::audio
