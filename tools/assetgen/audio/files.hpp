#pragma once

#include <filesystem>
#include <string>

namespace assetgen::audio {

/// The whole file as bytes; throws when it cannot be read.
std::string readFile(const std::filesystem::path& path);

/// Replaces the file with these bytes; throws when it cannot be written.
void writeFile(const std::filesystem::path& path, const std::string& data);

} // namespace assetgen::audio
