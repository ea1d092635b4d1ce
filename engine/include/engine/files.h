#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The two folders an application reads and writes: read-only assets and the user's writable folder.
class Files {
public:
    /// The folders of the application `name`: assets from `<prefix>/share/<name>/` beside the
    /// program's `<prefix>/bin/`, else the build's generated folder; the writable folder
    /// defaultWritableDir(name). Without a name the writable folder is the system's temporary folder.
    explicit Files(std::string_view applicationName);

    /// Folder of the read-only assets, always ending in '/'.
    const std::string& getAssetDir() const { return m_assetDir; }
    void setAssetDir(std::string_view dir);

    /// Folder the game may write to (settings, captures), always ending in '/'; created on demand.
    const std::string& getWritableDir() const { return m_writableDir; }
    void setWritableDir(std::string_view dir);

    /// An absolute path is kept as it is; a relative name is taken from the asset folder.
    std::string assetPath(std::string_view name) const;

    /// `name` inside the writable folder, which is created (with its parents) if missing.
    std::string writablePath(std::string_view name) const;

    /// `$XDG_DATA_HOME/<name>/`, else `~/.local/share/<name>/`.
    static std::string defaultWritableDir(std::string_view applicationName);

    static bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

private:
    std::string m_assetDir;
    std::string m_writableDir;
};

} // namespace engine
