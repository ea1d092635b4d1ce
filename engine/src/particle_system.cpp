#include "engine/particle_system.h"

#include "engine/director.h"
#include "engine/file_fault.h"
#include "engine/log.h"
#include "text_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace engine {

namespace {

using detail::folderOf;
using detail::isAbsolutePath;
using detail::readWholeFile;

// The particle picture: the named file (beside the definition, or in the assets), else the
// picture embedded in the definition, else the empty texture with a log line.
RefPtr<Texture> loadTexture(const std::string& plistFile, const std::string& plistPath, const ParticleDef& def) {
    TextureCache& cache = Director::instance().getTextureCache();
    if (!def.textureFileName.empty()) {
        // Beside the definition, named as the definition was (an asset name stays one, so the
        // cache shares it with sprites), then in the asset folder.
        if (!isAbsolutePath(def.textureFileName))
            if (RefPtr<Texture> t = cache.tryAddImage(folderOf(plistFile) + def.textureFileName)) return t;
        if (RefPtr<Texture> t = cache.tryAddImage(def.textureFileName)) return t;
    }
    if (!def.textureImageData.empty()) {
        const std::string key = "particle-data:" + plistFile;
        if (RefPtr<Texture> cached = cache.textureForKey(key)) return cached;
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!decodeTextureImageData(def.textureImageData, bytes, error)) {
            logFileFault("particles", plistPath, error, "its particles are drawn as squares");
            return TextureCache::emptyTexture();
        }
        RefPtr<Texture> t = cache.getLoader() ? cache.getLoader()->loadFromMemory(bytes, key) : nullptr;
        if (!t || t->empty()) {
            logFileFault("particles", plistPath, "the embedded picture cannot be read",
                         "its particles are drawn as squares");
            return TextureCache::emptyTexture();
        }
        cache.addTexture(key, t);
        return t;
    }
    logFileFault("particles", cache.pathFor(def.textureFileName), "",
                 "the particles of " + printable(plistFile, 200) + " are drawn as squares");
    return TextureCache::emptyTexture();
}

// Each system gets its own sequence, without drawing from the game's random source (which
// would shift the game's own choices whenever a sparkle is made).
std::uint32_t nextSeed() {
    static std::uint32_t counter = 0;
    std::uint32_t x = ++counter * 0x9e3779b9u;
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    return x ? x : 1u;
}

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The value is clamped to be non-negative, so adding a half and truncating rounds it.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); // NOLINT(bugprone-incorrect-roundings)
}

} // namespace

ParticleSystem::ParticleSystem() : m_texture(TextureCache::emptyTexture()) {}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    const std::string path = Director::instance().getTextureCache().pathFor(plistFile);
    std::string text;
    ParticleDefResult r;
    const bool read = readWholeFile(path, text);
    if (read) r = parseParticleDef(text);
    if (!r.ok) {
        logFileFault("particles", path, read ? r.error : "", "the particle system is empty");
        return createWithDef(ParticleDef{}, nullptr);
    }
    for (const std::string& w : r.warnings) log("%s: %s", printable(plistFile, 200).c_str(), printable(w).c_str());
    RefPtr<Texture> texture = loadTexture(plistFile, path, r.def);
    return createWithDef(std::move(r.def), std::move(texture));
}

RefPtr<ParticleSystem> ParticleSystem::createWithDef(ParticleDef def, RefPtr<Texture> texture) {
    auto system = makeRef<ParticleSystem>();
    system->m_blend = {static_cast<std::uint32_t>(def.blendSource), static_cast<std::uint32_t>(def.blendDestination)};
    system->m_emitter = ParticleEmitter(std::move(def), nextSeed());
    if (texture) system->m_texture = std::move(texture);
    return system;
}

void ParticleSystem::reset() { m_emitter.reset(); }

void ParticleSystem::stop() { m_emitter.stop(); }

void ParticleSystem::attachToRunningScene() {
    Node::attachToRunningScene();
    schedule([this](float dt) { update(dt); }, 0, "particles");
}

void ParticleSystem::update(float dt) {
    const Point p = getPosition();
    m_emitter.update(dt, p.x, p.y);
    if (m_autoRemove && m_emitter.isFinished() && getParent()) removeFromParent();
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity) {
    const auto& particles = m_emitter.getParticles();
    if (particles.empty()) return;
    // Free particles were born where the system was then: carry that offset into its space.
    const AffineTransform parentToNode = nodeToParentTransform().inverted();
    const Point here = parentToNode.apply(getPosition());
    const bool texture = m_texture && !m_texture->empty();
    const float alpha = static_cast<float>(opacity) / 255.0f;

    m_vertices.resize(particles.size() * 4);
    Vertex* v = m_vertices.data();
    const Point position = getPosition();
    for (const Particle& p : particles) {
        Point centre(p.x, p.y);
        if (p.originX != position.x || p.originY != position.y)
            centre += parentToNode.apply(Point(p.originX, p.originY)) - here;
        const float h = p.size * 0.5f;
        // Positive rotation turns clockwise with y up.
        float cs = h, sn = 0;
        if (p.rotation != 0) {
            const float r = p.rotation * kDegToRad;
            cs = std::cos(r) * h;
            sn = std::sin(r) * h;
        }
        const Color4B c{byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * alpha)};
        const Point corners[4] = {{-cs - sn, sn - cs}, {cs - sn, -sn - cs}, {cs + sn, -sn + cs}, {-cs + sn, sn + cs}};
        static constexpr float kUs[4] = {0, 1, 1, 0};
        static constexpr float kVs[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            v->position = toWorld.apply(centre + corners[i]);
            v->u = kUs[i];
            v->v = kVs[i];
            v->color = c;
            ++v;
        }
    }
    renderer.drawQuads(texture ? m_texture.get() : nullptr, m_vertices, m_blend);
}

} // namespace engine
