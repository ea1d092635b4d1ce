// Particle definitions: a minimal plist reader and a review snapshot of each system.
#pragma once

#include "render.hpp"

namespace assetgen {

// Key -> value text of a flat plist <dict> (reals, integers, strings).
std::map<std::string, std::string> readPlist(const std::string& text);

// One panel per particle system, simulated for a moment and drawn as the game places it.
void writeParticleSheet(const fs::path& dir, const fs::path& out, const fs::path& review);

} // namespace assetgen
