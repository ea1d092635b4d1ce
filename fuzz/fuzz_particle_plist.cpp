// Particle definitions: any bytes must give either a usable definition or a clear error, and a
// usable one must simulate without faults.
#include "engine/particle_emitter.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The embedded-picture decoder sees the raw bytes too: valid plists with base64 inside are rare.
    {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!engine::decodeTextureImageData({reinterpret_cast<const char*>(data), size}, bytes, error) && error.empty())
            std::abort();
    }
    const engine::ParticleDefResult r = engine::parseParticleDef({reinterpret_cast<const char*>(data), size});
    if (!r.ok) {
        if (r.error.empty()) std::abort();
        return 0;
    }
    if (!r.def.textureImageData.empty()) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!engine::decodeTextureImageData(r.def.textureImageData, bytes, error) && error.empty()) std::abort();
    }
    engine::ParticleEmitter emitter(r.def, 1234);
    for (int i = 0; i < 30; ++i) emitter.update(1.0f / 20, static_cast<float>(i), 0);
    if (emitter.getParticleCount() > static_cast<std::size_t>(engine::kMaxParticlesCap)) std::abort();
    emitter.reset();
    emitter.update(0.5f);
    emitter.stop();
    emitter.update(0.5f);
    return 0;
}
