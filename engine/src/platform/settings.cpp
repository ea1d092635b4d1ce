/*
 * Stores bool, int and float settings by key in memory and mirrors them in a versioned JSON file.
 * The file is read once at construction; changes only mark the store dirty, and a flush, explicit
 * or from the destructor, writes them out. Loading tells three failures apart: a missing file is a
 * first run, an unreadable one is left alone and blocks saving, and a damaged one is renamed out
 * of the way. Writing goes through a temporary file, so the real one is replaced whole.
 */
#include "engine/settings.h"

#include "engine/log.h"
#include "platform_backends.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine {
namespace {

// parse accepts exactly this number, so raising it makes files already written be set aside unless
// parse learns to read them.
constexpr int kVersion = 1;

// "save/a.json" gives "save", "/a.json" gives "/", and a bare "a.json" gives ".", so the result
// can always be opened as a folder.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Up to `limit` bytes of `fd`; false (errno set) on a read error.
bool readAtMost(int fd, std::size_t limit, std::string& out) {
    char buffer[8192];
    while (out.size() < limit) {
        // Never asks for more than is left of `limit`. load passes one byte more than the allowed
        // size, which reveals an oversized file without reading all of it.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - out.size()));
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// A JSON value as the store keeps it; nothing for what it cannot hold exactly enough.
std::optional<std::variant<bool, int, float>> storable(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Must come before the integer test, which is also true for unsigned numbers: read as int64,
    // 18446744073709551615 would become -1 and pass the range check.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
        return static_cast<int>(n);
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return static_cast<int>(n);
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 1e39 is a valid double but beyond float, and casting it would be undefined. Mere loss of
        // precision, as with 0.1, is accepted.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(d);
    }
    return std::nullopt;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take only part of the data; the loop goes on from where it stopped.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(std::string path, std::string format)
    : m_path(std::move(path)), m_format(std::move(format)) {
    // An empty path makes a store that lives in memory only: nothing is loaded, and flush has
    // nothing to write.
    if (!m_path.empty()) load();
}

SettingsStore::~SettingsStore() {
    if (m_dirty) (void)flush(); // a failure is logged; a destructor has no one to tell
}

// The pointer leads into the map, so it holds only until that key is erased or the map is
// replaced.
const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

// Converts instead of insisting on the stored type: a number other than 0 counts as true.
// `fallback` is for missing keys only.
bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    return std::visit([](auto x) { return x != 0; }, *v);
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    if (const float* f = std::get_if<float>(v)) {
        // A float outside int's range saturates instead of being cast (undefined behaviour).
        const double d = *f;
        if (std::isnan(d)) return fallback;
        // The limits are compared in double, where 2^31 is exact. -2^31 itself fits an int, hence
        // the strict test below. What remains is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
        if (d >= 2147483648.0) return std::numeric_limits<int>::max();
        if (d < -2147483648.0) return std::numeric_limits<int>::min();
        return static_cast<int>(d);
    }
    if (const int* i = std::get_if<int>(v)) return *i;
    return std::get<bool>(*v) ? 1 : 0;
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    return std::visit([](auto x) { return static_cast<float>(x); }, *v);
}

// The comparison covers the type as well as the value, so int 1 over a stored true counts as a
// change. All the typed setters come through here, which keeps the dirty flag right.
void SettingsStore::set(std::string_view key, Value value) {
    // A value stored again as it was changes nothing on disk: no write, no fsync.
    if (const Value* old = find(key); old && *old == value) return;
    m_values.insert_or_assign(std::string(key), value);
    m_dirty = true;
}
void SettingsStore::setBool(std::string_view key, bool value) { set(key, Value(value)); }
void SettingsStore::setInt(std::string_view key, int value) { set(key, Value(value)); }
void SettingsStore::setFloat(std::string_view key, float value) { set(key, Value(value)); }
bool SettingsStore::contains(std::string_view key) const { return find(key) != nullptr; }
void SettingsStore::erase(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

void SettingsStore::load() {
    // Non-blocking, so that a named pipe in the file's place cannot hold up the launch.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return; // first run: no file yet
        return keepUnread(std::strerror(errno));
    }
    struct stat info {};
    std::string data;
    std::string unreadable;
    // The checks use the open descriptor, not the path, so the file examined is the one read. Each
    // reason is copied into a string at once, because close may change errno.
    if (::fstat(fd, &info) != 0)
        unreadable = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        unreadable = "it is a directory";
    else if (!S_ISREG(info.st_mode))
        unreadable = "it is not a regular file";
    else if (!readAtMost(fd, kMaxFileBytes + 1, data))
        unreadable = std::strerror(errno);
    ::close(fd);
    if (!unreadable.empty()) return keepUnread(unreadable);
    // A file of exactly kMaxFileBytes is still accepted; the extra byte asked for above is what
    // shows a larger one.
    if (data.size() > kMaxFileBytes) return setAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    try {
        parse(data);
    } catch (const std::exception& e) {
        setAside(std::string("unreadable content: ") + e.what());
    }
}

void SettingsStore::parse(const std::string& data) {
    const nlohmann::json doc = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return setAside(data.empty() ? "empty file" : "not valid JSON");
    // For a document that is not an object, end() stands for "not found", so the checks below
    // refuse it before anything is dereferenced.
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    const auto values = doc.is_object() ? doc.find("values") : doc.end();
    if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != m_format ||
        values == doc.end() || !values->is_object())
        return setAside("not a settings file");
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != kVersion)
        return setAside("unknown version");

    // Filled apart from m_values, so an exception midway leaves no half-loaded settings behind.
    std::map<std::string, Value, std::less<>> loaded;
    std::vector<std::string> dropped;
    for (const auto& [key, v] : values->items()) {
        if (auto value = storable(v))
            loaded.emplace(key, *value);
        else
            dropped.push_back(key);
    }
    if (!dropped.empty()) {
        // Another version's or a hand's value: the rest of the file still holds.
        log("settings: %s: %zu value(s) of a kind this store does not keep are dropped (first: \"%s\")", m_path.c_str(),
            dropped.size(), printable(dropped.front()).c_str());
    }
    // The store is not marked dirty, so dropped entries stay in the file until some setting
    // changes and a flush rewrites it.
    m_values = std::move(loaded);
}

// For files that were read but make no sense. The rename replaces an earlier file of the same
// aside name. m_unread stays false, so a later flush may write a fresh file at m_path.
void SettingsStore::setAside(const std::string& reason) {
    const std::string aside = m_path + kDamagedSuffix;
    if (std::rename(m_path.c_str(), aside.c_str()) != 0) {
        log("settings: %s is damaged (%s) and could not be set aside (%s); using defaults", m_path.c_str(),
            reason.c_str(), std::strerror(errno));
    } else {
        log("settings: %s is damaged (%s); moved to %s, using defaults", m_path.c_str(), reason.c_str(), aside.c_str());
    }
    m_values.clear();
}

// For files whose content is unknown and may be perfectly good, for instance when permission is
// denied. Settings still work in memory, while m_unread makes flush refuse to overwrite the file.
void SettingsStore::keepUnread(const std::string& reason) {
    log("settings: cannot read %s (%s); it is left as it is and this run's settings are not saved", m_path.c_str(),
        reason.c_str());
    m_unread = true;
}

bool SettingsStore::flush() {
    if (m_path.empty() || !m_dirty) {
        m_dirty = false;
        return true;
    }
    if (m_unread) {
        log("settings: %s is not written: it could not be read, and writing would lose what it holds", m_path.c_str());
        // Clearing the flag keeps the destructor from trying, and logging, again unless a setting
        // changes after this.
        m_dirty = false;
        return false;
    }
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, v] : m_values) {
        std::visit(
            [&, k = &key](auto x) {
                using T = decltype(x);
                // Floats are written as JSON floats, so 2.0 comes back as a float and not as the
                // int 2.
                if constexpr (std::is_same_v<T, float>) {
                    // JSON has no NaN or infinity: keep the file readable.
                    values[*k] = std::isfinite(x) ? static_cast<double>(x) : 0.0;
                } else {
                    values[*k] = x;
                }
            },
            v);
    }
    nlohmann::json doc = {{"format", m_format}, {"version", kVersion}, {"values", values}};
    const std::string data = doc.dump(2) + "\n";
    // The same limit as in load: a larger file would be set aside at the next launch and its
    // settings lost. The store stays dirty, so a flush after some keys are erased can still
    // succeed.
    if (data.size() > kMaxFileBytes) {
        log("settings: %s is not written: %zu bytes is more than a launch reads (%zu)", m_path.c_str(), data.size(),
            kMaxFileBytes);
        return false;
    }

    // Write beside the real file, make it durable, then swap names: readers see old or new, never half.
    const std::string tmp = m_path + ".tmp";
    // The temporary file sits in the same folder because rename cannot cross file systems. O_TRUNC
    // discards what an interrupted run may have left there.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("settings: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the real
    // name on an incomplete file.
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    // Saved now because close may overwrite errno; if only the rename fails, its own error is
    // taken instead.
    int err = errno;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), m_path.c_str()) != 0) {
        if (ok) err = errno;
        log("settings: cannot write %s: %s", m_path.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lives in the folder: sync it too so it survives a power cut.
    syncFolder(folderOf(m_path));
    // Reached only once the new file is in place. The write failures above leave the flag set, so
    // the next flush or the destructor tries again.
    m_dirty = false;
    return true;
}

} // namespace engine
