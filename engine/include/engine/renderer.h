#pragma once

#include "engine/geometry.h"

#include <cstdint>
#include <span>

namespace engine {

class Texture;

/// One corner of a textured quad: position in window points (y up), texture coordinates
/// (u right, v down, 0..1 over the whole texture) and a non-premultiplied RGBA colour.
struct Vertex {
    Point position;
    float u = 0;
    float v = 0;
    Color4B color;
};

/// Source and destination blend factors, with OpenGL's numbering (particle files use it).
struct BlendFunc {
    static constexpr std::uint32_t kZero = 0;
    static constexpr std::uint32_t kOne = 1;
    static constexpr std::uint32_t kSrcColor = 0x0300;
    static constexpr std::uint32_t kOneMinusSrcColor = 0x0301;
    static constexpr std::uint32_t kSrcAlpha = 0x0302;
    static constexpr std::uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr std::uint32_t kDstAlpha = 0x0304;
    static constexpr std::uint32_t kOneMinusDstAlpha = 0x0305;
    static constexpr std::uint32_t kDstColor = 0x0306;
    static constexpr std::uint32_t kOneMinusDstColor = 0x0307;

    std::uint32_t src = kSrcAlpha;
    std::uint32_t dst = kOneMinusSrcAlpha;

    /// Ordinary alpha blending of non-premultiplied colours (the default).
    static constexpr BlendFunc alpha() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    /// Additive blending (glows, sparkles).
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    constexpr bool operator==(const BlendFunc&) const = default;
};

/// The drawing interface a backend implements. The core walks the scene and emits quads;
/// batching them is the backend's business.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Called by the director before a frame's scene is drawn.
    virtual void beginFrame() {}
    /// Called by the director after the frame's scene is drawn.
    virtual void endFrame() {}
    /// Draws quads: 4 vertices each, in the order bottom-left, bottom-right, top-right,
    /// top-left of the picture. A null texture draws the vertex colours alone.
    virtual void drawQuads(const Texture* texture, std::span<const Vertex> vertices, BlendFunc blend) = 0;
    /// Restricts drawing to a rectangle in window points, intersected with the current clip.
    virtual void pushClip(const Rect& windowRect) = 0;
    /// Restores the clip in force before the matching pushClip.
    virtual void popClip() = 0;
};

} // namespace engine
