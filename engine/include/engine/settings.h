#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// Key-value store of bools, ints and floats, kept in one file; absent keys read 0 / false.
class SettingsStore {
public:
    /// Loads `path` if it exists; an empty path keeps the values in memory only. `format` is the
    /// kind of file written into it (e.g. "<application> settings"). A damaged file, one of another
    /// kind or one over kMaxFileBytes is set aside; a value the store cannot hold is dropped alone.
    /// A file that exists but cannot be read (permissions, a directory, a pipe or device) is left
    /// as it is and never overwritten: this run's values stay in memory.
    explicit SettingsStore(std::string path = {}, std::string format = {});
    /// Writes pending changes, like flush().
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool getBool(std::string_view key, bool fallback = false) const;
    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    bool contains(std::string_view key) const;
    void erase(std::string_view key);

    /// Writes every value to disk so that a crash at any moment leaves the old or the new file;
    /// nothing when no value changed since the last write (setting a value to what it holds is no
    /// change). Returns false (with a log line) when the file could not be written, was not read
    /// at load, or would be larger than kMaxFileBytes.
    [[nodiscard]] bool flush();

    const std::string& getPath() const { return m_path; }
    /// Suffix added to a damaged file's name when it is set aside.
    static constexpr const char* kDamagedSuffix = ".damaged";
    /// The largest file read or written, in bytes.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

private:
    using Value = std::variant<bool, int, float>;
    void set(std::string_view key, Value value);
    void load();
    void parse(const std::string& data);
    void setAside(const std::string& reason);
    void keepUnread(const std::string& reason);
    const Value* find(std::string_view key) const;

    std::string m_path;
    std::string m_format;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
    bool m_unread = false; // the file exists but could not be read: never overwrite it
};

} // namespace engine
