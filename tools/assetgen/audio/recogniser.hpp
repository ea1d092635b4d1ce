#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen::audio {

/// The pronunciation dictionary the recogniser spells its words from.
extern const char* const kRecogniserDictionary;

/// What Debian's pocketsphinx (US English model) hears in each sound file, one text per file.
/// Runs up to `jobs` recognisers, each loading the model once for its share of the files;
/// `scratch` is an empty folder it may fill.
std::vector<std::string> recognise(const std::vector<std::filesystem::path>& sounds,
                                   const std::filesystem::path& scratch, unsigned jobs);

} // namespace assetgen::audio
