#pragma once

// Text atlases: page pictures and the named regions cut from them.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string file;          ///< Picture file name, as written in the atlas.
    int width = 0, height = 0; ///< Pixels, from the page's `size:` line.
};

struct AtlasRegion {
    std::string name;
    int page = 0;     ///< Index into Atlas::pages.
    int x = 0, y = 0; ///< Top-left corner in pixels, y down.
    int width = 0, height = 0;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    /// The region of that name, or null.
    const AtlasRegion* find(std::string_view name) const;
};

/// Result of reading an atlas: `ok` false leaves `atlas` empty and `error` names the line.
struct AtlasResult {
    bool ok = false;
    Atlas atlas;
    std::string error;
};

/// Parses the text of an atlas file.
[[nodiscard]] AtlasResult parseAtlas(std::string_view text);

} // namespace engine
