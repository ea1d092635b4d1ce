#include "engine/settings.h"

#include "engine/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

constexpr int kVersion = 1;

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore(std::string path, std::string format)
    : m_path(std::move(path)), m_format(std::move(format)) {
    if (!m_path.empty()) load();
}

SettingsStore::~SettingsStore() {
    if (m_dirty) (void)flush(); // a failure is logged; a destructor has no one to tell
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool SettingsStore::getBool(std::string_view key, bool fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    return std::visit([](auto x) { return x != 0; }, *v);
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    return std::visit([](auto x) { return static_cast<int>(x); }, *v);
}

float SettingsStore::getFloat(std::string_view key, float fallback) const {
    const Value* v = find(key);
    if (!v) return fallback;
    return std::visit([](auto x) { return static_cast<float>(x); }, *v);
}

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
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return; // first run: no file yet
    std::stringstream text;
    text << in.rdbuf();
    const std::string data = text.str();

    nlohmann::json doc = nlohmann::json::parse(data, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return setAside(data.empty() ? "empty file" : "not valid JSON");
    if (!doc.is_object() || doc.value("format", "") != m_format || !doc.contains("values") ||
        !doc["values"].is_object())
        return setAside("not a settings file");
    if (!doc["version"].is_number_integer() || doc["version"].get<int>() != kVersion)
        return setAside("unknown version");

    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, v] : doc["values"].items()) {
        if (v.is_boolean()) {
            values.emplace(key, Value(v.get<bool>()));
        } else if (v.is_number_integer()) {
            auto n = v.get<long long>();
            if (n < INT32_MIN || n > INT32_MAX) return setAside("integer out of range for \"" + key + "\"");
            values.emplace(key, Value(static_cast<int>(n)));
        } else if (v.is_number_float()) {
            values.emplace(key, Value(v.get<float>()));
        } else {
            return setAside("bad value for \"" + key + "\"");
        }
    }
    m_values = std::move(values);
}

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

bool SettingsStore::flush() {
    if (m_path.empty() || !m_dirty) {
        m_dirty = false;
        return true;
    }
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, v] : m_values) {
        std::visit(
            [&, k = &key](auto x) {
                using T = decltype(x);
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

    // Write beside the real file, make it durable, then swap names: readers see old or new, never half.
    const std::string tmp = m_path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("settings: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), m_path.c_str()) != 0) {
        if (ok) err = errno;
        log("settings: cannot write %s: %s", m_path.c_str(), std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself lives in the folder: sync it too so it survives a power cut.
    int dir = ::open(folderOf(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    m_dirty = false;
    return true;
}

} // namespace engine
