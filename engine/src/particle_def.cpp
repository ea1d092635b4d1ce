/*
 * Turns a particle definition in plist XML into a ParticleDef, and unpacks the picture such a
 * definition may embed. parseParticleDef() walks the key and value pairs, looks each key up in the
 * table from fields(), checks the value's type and range, and lets the table's setter store it.
 * The first error ends the parse through fail(), while a particle count above the cap gives a
 * warning. decodeTextureImageData() is a separate step, which turns base64 text into bytes and
 * inflates them.
 */
#include "engine/particle_def.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <set>

namespace engine {

namespace {

// Every real must stay within this magnitude, so the simulation stays finite.
constexpr double kMaxMagnitude = 1e6;
// Bounds the memory an embedded picture can take once unpacked, however small its packed form is.
constexpr std::size_t kMaxImageBytes = 16u << 20;

enum class Kind { Real, Int, Text };

// One table entry. The kind tells which setter is filled: setText for Text, setNumber for Real and
// Int. The other stays empty, and calling an empty std::function throws, so check the kind first.
struct Field {
    Kind kind;
    std::function<void(ParticleDef&, double)> setNumber;
    std::function<void(ParticleDef&, std::string)> setText;
};

Field real(float ParticleDef::*m) {
    return {Kind::Real, [m](ParticleDef& d, double v) { d.*m = static_cast<float>(v); }, {}};
}
Field colour(ParticleColor ParticleDef::*c, float ParticleColor::*m) {
    return {Kind::Real, [c, m](ParticleDef& d, double v) { (d.*c).*m = static_cast<float>(v); }, {}};
}
Field text(std::string ParticleDef::*m) {
    return {Kind::Text, {}, [m](ParticleDef& d, std::string s) { d.*m = std::move(s); }};
}
Field integer(std::function<void(ParticleDef&, double)> f) { return {Kind::Int, std::move(f), {}}; }

// Built once, on the first call. A new numeric key needs just an entry here and then gets the
// general magnitude limit; a narrower range needs its own branch in parseParticleDef().
const std::map<std::string, Field, std::less<>>& fields() {
    static const std::map<std::string, Field, std::less<>> table = [] {
        std::map<std::string, Field, std::less<>> t;
        using D = ParticleDef;
        t["maxParticles"] = integer([](D& d, double v) { d.maxParticles = static_cast<int>(v); });
        t["duration"] = real(&D::duration);
        t["particleLifespan"] = real(&D::lifespan);
        t["particleLifespanVariance"] = real(&D::lifespanVariance);
        t["angle"] = real(&D::angle);
        t["angleVariance"] = real(&D::angleVariance);
        t["speed"] = real(&D::speed);
        t["speedVariance"] = real(&D::speedVariance);
        t["gravityx"] = real(&D::gravityX);
        t["gravityy"] = real(&D::gravityY);
        t["radialAcceleration"] = real(&D::radialAccel);
        t["radialAccelVariance"] = real(&D::radialAccelVariance);
        t["tangentialAcceleration"] = real(&D::tangentialAccel);
        t["tangentialAccelVariance"] = real(&D::tangentialAccelVariance);
        const std::pair<const char*, float ParticleColor::*> comps[] = {{"Red", &ParticleColor::r},
                                                                        {"Green", &ParticleColor::g},
                                                                        {"Blue", &ParticleColor::b},
                                                                        {"Alpha", &ParticleColor::a}};
        // Four channels for four colours give sixteen keys, such as "startColor" + "Red" for
        // "startColorRed".
        for (const auto& [name, m] : comps) {
            t[std::string("startColor") + name] = colour(&D::startColor, m);
            t[std::string("startColorVariance") + name] = colour(&D::startColorVariance, m);
            t[std::string("finishColor") + name] = colour(&D::finishColor, m);
            t[std::string("finishColorVariance") + name] = colour(&D::finishColorVariance, m);
        }
        t["startParticleSize"] = real(&D::startSize);
        t["startParticleSizeVariance"] = real(&D::startSizeVariance);
        t["finishParticleSize"] = real(&D::finishSize);
        t["finishParticleSizeVariance"] = real(&D::finishSizeVariance);
        t["rotationStart"] = real(&D::rotationStart);
        t["rotationStartVariance"] = real(&D::rotationStartVariance);
        t["rotationEnd"] = real(&D::rotationEnd);
        t["rotationEndVariance"] = real(&D::rotationEndVariance);
        t["sourcePositionVariancex"] = real(&D::sourceVarianceX);
        t["sourcePositionVariancey"] = real(&D::sourceVarianceY);
        t["emitterType"] =
            integer([](D& d, double v) { d.mode = v == 1 ? EmitterMode::Radius : EmitterMode::Gravity; });
        t["maxRadius"] = real(&D::maxRadius);
        t["maxRadiusVariance"] = real(&D::maxRadiusVariance);
        t["minRadius"] = real(&D::minRadius);
        t["minRadiusVariance"] = real(&D::minRadiusVariance);
        t["rotatePerSecond"] = real(&D::rotatePerSecond);
        t["rotatePerSecondVariance"] = real(&D::rotatePerSecondVariance);
        t["blendFuncSource"] = integer([](D& d, double v) { d.blendSource = static_cast<int>(v); });
        t["blendFuncDestination"] = integer([](D& d, double v) { d.blendDestination = static_cast<int>(v); });
        t["textureFileName"] = text(&D::textureFileName);
        t["textureImageData"] = text(&D::textureImageData);
        return t;
    }();
    return table;
}

// Compares the double before it is cast to int, so 770.5 is refused rather than cut to 770.
bool isBlendFactor(double v) {
    static const std::set<double> known = {0, 1, 768, 769, 770, 771, 772, 773, 774, 775};
    return known.count(v) != 0;
}

// Accepts one number with blanks around it and nothing else. " 12.5 " gives 12.5, "12px" fails
// because strtod stops at the p, and blank text fails before strtod is called.
bool parseNumber(const char* s, double& out) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (*s == '\0') return false;
    char* end = nullptr;
    out = std::strtod(s, &end);
    if (end == s) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end == '\0';
}

ParticleDefResult fail(std::string why) {
    ParticleDefResult r;
    r.error = std::move(why);
    return r;
}

} // namespace

// At this rate the births during one mean lifespan equal maxParticles: 500 particles living 2
// seconds give 250 a second. The variance is not counted.
float ParticleDef::emissionRate() const {
    if (maxParticles <= 0 || lifespan <= 0) return 0;
    return static_cast<float>(maxParticles) / lifespan;
}

ParticleDefResult parseParticleDef(std::string_view xml) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return fail(std::string("broken XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset));
    const pugi::xml_node plist = doc.child("plist");
    if (!plist) return fail("no <plist> element");
    const pugi::xml_node dict = plist.child("dict");
    if (!dict) return fail("no <dict> inside <plist>");

    ParticleDefResult r;
    // Records unknown keys too, so a repeat of any key is refused. After the loop it also shows
    // which required keys were present, which the values in the definition could not tell.
    std::set<std::string, std::less<>> seen;
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::string_view(n.name()) != "key")
            return fail(std::string("<") + n.name() + "> where a <key> was expected");
        const std::string key = n.child_value();
        pugi::xml_node v = n.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        // A second key here means the value was left out. Without this check that key would be
        // taken as the value, and all later pairs would shift by one.
        if (!v || std::string_view(v.name()) == "key") return fail("key \"" + key + "\" has no value");
        // Moves the loop onto the value, so that its next step lands on whatever follows the pair.
        n = v;
        if (!seen.insert(key).second) return fail("key \"" + key + "\" given twice");
        const auto it = fields().find(key);
        if (it == fields().end()) continue; // other tools' keys are harmless
        const Field& f = it->second;
        const std::string_view type = v.name();
        if (f.kind == Kind::Text) {
            if (type != "string") return fail("key \"" + key + "\" wants a <string>, got <" + std::string(type) + ">");
            f.setText(r.def, v.child_value());
            continue;
        }
        if (type != "real" && type != "integer")
            return fail("key \"" + key + "\" wants a number, got <" + std::string(type) + ">");
        double num = 0;
        if (!parseNumber(v.child_value(), num))
            return fail("key \"" + key + "\" is not a number: \"" + v.child_value() + "\"");
        // strtod accepts "inf" and "nan", and gives infinity for an overflow such as "1e999". NaN
        // has to go before the range checks, since comparisons such as num < 0 are false for it.
        if (!std::isfinite(num)) return fail("key \"" + key + "\" is not finite");
        if (key == "maxParticles") {
            if (num < 0) return fail("maxParticles is negative");
            if (num > kMaxParticlesCap) {
                r.warnings.push_back("maxParticles " + std::string(v.child_value()) + " capped to " +
                                     std::to_string(kMaxParticlesCap));
                // Capped while still a double, so the setter's cast to int cannot overflow. That
                // cast also drops a fraction: 12.7 becomes 12.
                num = kMaxParticlesCap;
            }
        } else if (key == "emitterType") {
            if (num != 0 && num != 1) return fail("emitterType must be 0 or 1");
        } else if (key == "blendFuncSource" || key == "blendFuncDestination") {
            if (!isBlendFactor(num)) return fail("key \"" + key + "\" is not a known blend factor");
        } else if (std::fabs(num) > kMaxMagnitude) {
            return fail("key \"" + key + "\" is out of range");
        }
        f.setNumber(r.def, num);
    }

    if (!seen.count("maxParticles")) return fail("missing key \"maxParticles\"");
    if (!seen.count("particleLifespan")) return fail("missing key \"particleLifespan\"");
    if (!seen.count("textureFileName") && !seen.count("textureImageData"))
        return fail("missing key \"textureFileName\"");
    // Zero passes, and emissionRate() then returns 0 instead of dividing by it.
    if (r.def.lifespan < 0) return fail("particleLifespan is negative");
    r.ok = true;
    return r;
}

// Leaves out empty on failure, with the reason in error. On success error keeps whatever the
// caller had in it.
bool decodeTextureImageData(std::string_view base64, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    std::vector<std::uint8_t> packed;
    packed.reserve(base64.size() * 3 / 4);
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (const char c : base64) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            // Padding adds no bits. After it only blanks or more padding may follow, and bits
            // still waiting in acc at the end are dropped.
            padding = true;
            continue;
        } else {
            error = "textureImageData is not base64";
            return false;
        }
        if (padding) {
            error = "textureImageData has data after its padding";
            return false;
        }
        // Each character adds 6 bits, and a byte leaves as soon as 8 are waiting. For "TWFu" the
        // values are 19, 22, 5 and 46: after two, acc is 19 * 64 + 22 = 1238 with 12 bits, so 1238
        // >> 4 = 77 goes out and the low 4 bits, 6, stay for the next round. The bytes are 77, 97
        // and 110.
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            packed.push_back(static_cast<std::uint8_t>(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    if (packed.empty()) {
        error = "textureImageData is empty";
        return false;
    }

    z_stream zs{};
    // 15 asks for the largest window, and adding 32 makes zlib detect a gzip or zlib header by
    // itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        error = "cannot start inflating textureImageData";
        return false;
    }
    zs.next_in = packed.data();
    zs.avail_in = static_cast<uInt>(packed.size());
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    // Inflates one chunk at a time, because the unpacked size is not known beforehand. Z_OK means
    // there may be more to come, and only Z_STREAM_END counts as success after the loop.
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Tested after each chunk, so out exceeds the limit by at most one chunk before the loop
        // gives up. Exactly 16 MiB is still accepted.
        if (out.size() > kMaxImageBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        // Input used up with room left in the chunk means the stream was cut short. A full chunk
        // is different: zlib may still hold output, so the loop goes round again.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) {
        out.clear();
        error = rc == Z_MEM_ERROR ? "textureImageData unpacks to more than 16 MiB"
                                  : "textureImageData is not a gzip stream";
        return false;
    }
    return true;
}

} // namespace engine
