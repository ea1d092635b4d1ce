#pragma once

// Reading and writing whole files, and the engine tests' fixture folder (tests/engine/fixtures).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

/// The bytes of a file; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Replaces the file's content with `data`.
inline void writeFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
}

/// A file of the fixture folder, by name.
inline std::filesystem::path fixturePath(const std::string& name) {
    return std::filesystem::path(GLIMMER_TEST_FIXTURE_DIR) / name;
}

inline std::string readFixture(const std::string& name) { return readFile(fixturePath(name)); }
