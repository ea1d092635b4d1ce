/*
 * Moves whole files between disk and strings in binary mode, so bytes pass without newline
 * translation.
 */
#include "files.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen::audio {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    // Flushing here makes a full disk throw instead of passing unseen in the destructor; a failed
    // open ends here too.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

} // namespace assetgen::audio
