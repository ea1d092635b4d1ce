/*
 * Reads the text of a picture atlas into pages and named regions, each region tied to its page by
 * index. parseAtlas() cuts the text into trimmed, numbered lines and then walks them once, with
 * `region` pointing at the region being read, or null while page settings are read. A region is
 * checked when the next name or the end of the text shows that it is complete. The first mistake
 * ends the parse with an error and an empty atlas.
 */
#include "engine/atlas.h"

#include <cstdlib>

namespace engine {

namespace {

// Positions and sizes are held to this before they are narrowed, so x + width is at most 32768 and
// fits an int.
constexpr long kMaxPagePixels = 16384;
// Each new name is compared with all the regions before it, so the work grows with the square of
// the count; this bounds it.
constexpr std::size_t kMaxRegions = 10000;

struct Line {
    std::string_view text; // without indentation and trailing blanks
    bool indented = false;
    int number = 0;
};

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits "key: a, b" into the key and two whole numbers.
bool pair(std::string_view value, long& a, long& b) {
    // std::strtol needs a terminating zero, which a view does not promise.
    const std::string v(value);
    const char* s = v.c_str();
    char* end = nullptr;
    // A number too large for a long comes back as the largest or smallest long, which the callers'
    // range checks then refuse.
    a = std::strtol(s, &end, 10);
    if (end == s) return false;
    s = end;
    while (*s == ' ' || *s == '\t') ++s;
    if (*s != ',') return false;
    ++s;
    b = std::strtol(s, &end, 10);
    if (end == s) return false;
    s = end;
    while (*s == ' ' || *s == '\t') ++s;
    // Anything after the second number is an error, so "2, 2, 4" fails.
    return *s == '\0';
}

bool keyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    // The first colon splits the line, so a name that contains a colon is read as a setting.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    key = trim(line.substr(0, colon));
    value = trim(line.substr(colon + 1));
    return true;
}

AtlasResult fail(int line, const std::string& why) {
    AtlasResult r;
    r.error = "line " + std::to_string(line) + ": " + why;
    return r;
}

} // namespace

const AtlasRegion* Atlas::find(std::string_view name) const {
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

AtlasResult parseAtlas(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        // Without a further newline nl is npos and substr takes all the rest, so a last line with
        // no line end is read too.
        std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Blank lines count although they are skipped, so the numbers in errors match the text.
        ++number;
        const std::string_view t = trim(raw);
        if (t.empty()) continue;
        lines.push_back({t, raw.front() == ' ' || raw.front() == '\t', number});
    }

    AtlasResult r;
    // Points into the regions vector, which may move its elements when it grows. It is therefore
    // cleared at each name and set again after the push_back.
    AtlasRegion* region = nullptr;
    bool regionHasXy = false, regionHasSize = false;
    const auto finishRegion = [&]() -> std::string {
        if (!region) return {};
        if (!regionHasXy) return "region \"" + region->name + "\" has no xy";
        if (!regionHasSize) return "region \"" + region->name + "\" has no size";
        const AtlasPage& page = r.atlas.pages[static_cast<std::size_t>(region->page)];
        // Touching the edge is allowed: x 100 with width 28 just fits a page 128 wide.
        if (region->x + region->width > page.width || region->y + region->height > page.height)
            return "region \"" + region->name + "\" lies outside its page";
        return {};
    };
    // What a region lacks is known only once it has ended, so the error names the line where it
    // began.
    int regionLine = 0;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        std::string_view key, value;
        const bool isKey = keyValue(l.text, key, value);
        if (!isKey) {
            // A name: a page when page settings (unindented keys) follow, else a region.
            if (std::string e = finishRegion(); !e.empty()) return fail(regionLine, e);
            region = nullptr;
            const bool page = i + 1 < lines.size() && !lines[i + 1].indented && keyValue(lines[i + 1].text, key, value);
            if (page) {
                r.atlas.pages.push_back({std::string(l.text), 0, 0});
                continue;
            }
            if (r.atlas.pages.empty())
                return fail(l.number, "region \"" + std::string(l.text) + "\" comes before any page");
            // A width of 0 means that no size line has been read. The size must come before the
            // first region, since finishRegion() measures regions against it.
            if (r.atlas.pages.back().width == 0)
                return fail(l.number, "page \"" + r.atlas.pages.back().file + "\" has no size");
            if (r.atlas.regions.size() >= kMaxRegions)
                return fail(l.number, "more than " + std::to_string(kMaxRegions) + " regions");
            if (r.atlas.find(l.text)) return fail(l.number, "region \"" + std::string(l.text) + "\" is named twice");
            r.atlas.regions.push_back({std::string(l.text), static_cast<int>(r.atlas.pages.size() - 1), 0, 0, 0, 0});
            region = &r.atlas.regions.back();
            regionHasXy = regionHasSize = false;
            regionLine = l.number;
            continue;
        }
        long a = 0, b = 0;
        // No region is open between a page's name and its first region, so an unindented setting
        // here belongs to the page.
        if (!l.indented && !region) {
            if (r.atlas.pages.empty()) return fail(l.number, "\"" + std::string(key) + "\" comes before any page");
            if (key != "size") continue; // filters, formats: ours are fixed
            if (!pair(value, a, b)) return fail(l.number, "size wants two whole numbers");
            if (a <= 0 || b <= 0 || a > kMaxPagePixels || b > kMaxPagePixels)
                return fail(l.number, "page size out of range");
            r.atlas.pages.back().width = static_cast<int>(a);
            r.atlas.pages.back().height = static_cast<int>(b);
            continue;
        }
        if (!region) return fail(l.number, "\"" + std::string(key) + "\" outside a region");
        if (!l.indented) return fail(l.number, "region settings must be indented");
        if (key == "xy" || key == "size") {
            if (!pair(value, a, b)) return fail(l.number, std::string(key) + " wants two whole numbers");
            if (key == "xy") {
                if (a < 0 || b < 0 || a > kMaxPagePixels || b > kMaxPagePixels)
                    return fail(l.number, "xy out of range");
                region->x = static_cast<int>(a);
                region->y = static_cast<int>(b);
                regionHasXy = true;
            } else {
                if (a <= 0 || b <= 0 || a > kMaxPagePixels || b > kMaxPagePixels)
                    return fail(l.number, "size out of range");
                region->width = static_cast<int>(a);
                region->height = static_cast<int>(b);
                regionHasSize = true;
            }
        } else if (key == "rotate" && value != "false") {
            // Other region settings are passed over, but ignoring a rotation would cut the wrong
            // rectangle out of the page.
            return fail(l.number, "rotated regions are not supported");
        }
    }
    if (std::string e = finishRegion(); !e.empty()) return fail(regionLine, e);
    // Catches pages without regions, as the test above runs only when a region begins. The error
    // gives the last line of the text.
    for (const AtlasPage& p : r.atlas.pages)
        if (p.width == 0) return fail(number, "page \"" + p.file + "\" has no size");
    r.ok = true;
    return r;
}

} // namespace engine
