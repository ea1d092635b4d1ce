#pragma once

#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture.h"

#include <string>

namespace engine {

/// How a texture swap treats the sprite's rectangle.
enum class SizeMode {
    Keep,    ///< keep the sprite's rectangle (its size); the new picture shows in it
    TakeNew, ///< take the whole new picture and its size
};

/// Draws one picture, or a region of one, as a quad with its anchor at its position.
/// A missing picture gives an empty sprite of zero size.
class Sprite : public Node {
public:
    /// A sprite of the whole picture `file` (through the director's texture cache).
    static RefPtr<Sprite> create(const std::string& file);
    /// A sprite of a region (pixels, origin top-left) of the picture `file`.
    static RefPtr<Sprite> create(const std::string& file, const Rect& region);
    /// A sprite of a whole texture (null: empty).
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture);
    /// A sprite of a region (pixels, origin top-left) of a texture.
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture, const Rect& region);
    Sprite();

    /// Swaps the picture; Keep keeps the rectangle (content size), TakeNew takes the new one's.
    void setTexture(RefPtr<Texture> texture, SizeMode mode = SizeMode::Keep);
    /// Swaps to the picture `file` from the texture cache.
    void setTexture(const std::string& file, SizeMode mode = SizeMode::Keep);
    /// The picture drawn (never null: the empty texture when none).
    Texture* getTexture() const { return m_texture.get(); }
    /// Selects a region of the picture (pixels, origin top-left); the content size follows it.
    void setTextureRect(const Rect& region);
    const Rect& getTextureRect() const { return m_rect; }
    /// Mirrors the picture left-right.
    void setFlipX(bool flip) { m_flipX = flip; }
    bool isFlipX() const { return m_flipX; }
    /// Mirrors the picture top-bottom.
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    BlendFunc getBlendFunc() const { return m_blend; }

    /// The four corners as they would be drawn (false when nothing would be drawn).
    bool quad(const AffineTransform& toWorld, std::uint8_t opacity, Vertex out[4]) const;

protected:
    void draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity) override;

private:
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend;
};

} // namespace engine
