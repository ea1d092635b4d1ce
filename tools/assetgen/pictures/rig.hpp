// The princess skeleton: parts drawn in one SVG, bones and animations in rig.json;
// writes the skeleton JSON, its atlas and the atlas page.
#pragma once

#include "render.hpp"

namespace assetgen {

struct RigOutputs {
    std::vector<std::string> files; // runtime names written
};

// Runtime names the rig in dir produces (without building it).
std::vector<std::string> rigOutputNames(const fs::path& dir);

// Builds the skeleton files into out; returns false (after printing why) on failure.
RigOutputs buildRig(const fs::path& dir, const fs::path& out, SvgCache& cache);

// Paints the set-up pose, for previews.
SkeletonPainter rigPainter(const fs::path& dir, SvgCache& cache);

// Review sheets of every animation at a few times, drawn from the written runtime files.
void writePoseSheets(const fs::path& dir, const fs::path& out, const fs::path& review);

} // namespace assetgen
