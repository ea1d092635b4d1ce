#include "engine/files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef GLIMMER_ASSET_DIR
#define GLIMMER_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

std::string withSlash(std::string_view dir) {
    std::string out(dir);
    if (out.empty()) out = ".";
    if (out.back() != '/') out += '/';
    return out;
}

// An installed program reads the share folder installed beside its bin/, even while the build
// that installed it (whose files may change or go) is still there; a program in the build tree
// has no such folder and reads the build's generated one.
std::string defaultAssetDir(std::string_view applicationName) {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !applicationName.empty()) {
        auto installed = exe.parent_path().parent_path() / "share" / applicationName;
        if (std::filesystem::is_directory(installed, ec)) return withSlash(installed.string());
    }
    return withSlash(GLIMMER_ASSET_DIR);
}

std::string temporaryDir() {
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec);
    return ec ? "/tmp/" : withSlash(dir.string());
}

} // namespace

Files::Files(std::string_view applicationName)
    : m_assetDir(defaultAssetDir(applicationName)),
      m_writableDir(applicationName.empty() ? temporaryDir() : defaultWritableDir(applicationName)) {}

void Files::setAssetDir(std::string_view dir) { m_assetDir = withSlash(dir); }
void Files::setWritableDir(std::string_view dir) { m_writableDir = withSlash(dir); }

std::string Files::assetPath(std::string_view name) const {
    if (isAbsolute(name)) return std::string(name);
    return m_assetDir + std::string(name);
}

std::string Files::writablePath(std::string_view name) const {
    std::error_code ec;
    std::filesystem::create_directories(m_writableDir, ec);
    return m_writableDir + std::string(name);
}

std::string Files::defaultWritableDir(std::string_view applicationName) {
    const std::string name = withSlash(applicationName);
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return withSlash(xdg) + name;
    const char* home = std::getenv("HOME");
    return withSlash(home && *home ? home : "/tmp") + ".local/share/" + name;
}

} // namespace engine
