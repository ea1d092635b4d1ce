// Atlases: any bytes must give regions that lie on their pages, or a clear error.
#include "engine/atlas.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::AtlasResult r = engine::parseAtlas({reinterpret_cast<const char*>(data), size});
    if (!r.ok) {
        // A refusal must carry a text and leave no half-read regions behind.
        if (r.error.empty() || !r.atlas.regions.empty()) std::abort();
        return 0;
    }
    for (const engine::AtlasRegion& g : r.atlas.regions) {
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= r.atlas.pages.size()) std::abort();
        const engine::AtlasPage& p = r.atlas.pages[static_cast<std::size_t>(g.page)];
        // Touching the far edge is allowed: x 10 with width 22 fits a page 32 wide.
        if (g.x < 0 || g.y < 0 || g.width <= 0 || g.height <= 0 || g.x + g.width > p.width || g.y + g.height > p.height)
            std::abort();
        // Compares addresses, so two regions of one name abort here: find() can return only one of
        // them.
        if (r.atlas.find(g.name) != &g) std::abort();
    }
    return 0;
}
