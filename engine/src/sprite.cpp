/*
 * Draws a rectangular region of a texture as one quad. The texture pointer is kept non-null by
 * falling back to a shared empty texture, and the region also sets the node's content size through
 * setTextureRect. On drawing, quad clips the region to the picture, mirrors it if asked and
 * transforms the corners to world space, and draw hands them to the renderer.
 */
#include "engine/sprite.h"

#include "engine/director.h"

#include <algorithm>

namespace engine {

RefPtr<Sprite> Sprite::create(const std::string& file) {
    auto sprite = makeRef<Sprite>();
    // addImage returns the empty texture when loading fails, so the caller still gets a sprite,
    // one that draws nothing.
    sprite->setTexture(Director::instance().getTextureCache().addImage(file), SizeMode::TakeNew);
    return sprite;
}

RefPtr<Sprite> Sprite::create(const std::string& file, const Rect& region) {
    return createWithTexture(Director::instance().getTextureCache().addImage(file), region);
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture) {
    auto sprite = makeRef<Sprite>();
    sprite->setTexture(std::move(texture), SizeMode::TakeNew);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture, const Rect& region) {
    auto sprite = makeRef<Sprite>();
    sprite->setTexture(std::move(texture), SizeMode::Keep);
    // The texture is set first because this test reads the sprite's own pointer, which setTexture
    // has already made non-null. With an empty texture the region is not applied.
    if (!sprite->m_texture->empty()) sprite->setTextureRect(region);
    return sprite;
}

Sprite::Sprite() : m_texture(TextureCache::emptyTexture()) { setAnchorPoint({0.5f, 0.5f}); }

// Null selects the empty texture. Keep leaves the region and content size alone, so the new
// picture is shown through the old rectangle; TakeNew resets both to the whole picture.
void Sprite::setTexture(RefPtr<Texture> texture, SizeMode mode) {
    m_texture = texture ? std::move(texture) : TextureCache::emptyTexture();
    if (mode == SizeMode::TakeNew)
        setTextureRect(Rect(0, 0, m_texture->getContentSize().width, m_texture->getContentSize().height));
}

void Sprite::setTexture(const std::string& file, SizeMode mode) {
    setTexture(Director::instance().getTextureCache().addImage(file), mode);
}

void Sprite::setTextureRect(const Rect& region) {
    m_rect = region;
    setContentSize(region.size);
}

// Returns false, with `out` untouched, when nothing would be visible. Otherwise the corners are
// written as bottom left, bottom right, top right, top left, as seen before any flip.
bool Sprite::quad(const AffineTransform& toWorld, std::uint8_t opacity, Vertex out[4]) const {
    if (m_texture->empty() || m_rect.size.width <= 0 || m_rect.size.height <= 0) return false;
    const float tw = float(m_texture->getPixelWidth());
    const float th = float(m_texture->getPixelHeight());
    // Only the part of the rectangle that lies on the picture is drawn (a kept rectangle
    // may be larger than a smaller picture swapped in).
    const float x0 = std::max(m_rect.minX(), 0.0f), x1 = std::min(m_rect.maxX(), tw);
    const float y0 = std::max(m_rect.minY(), 0.0f), y1 = std::min(m_rect.maxY(), th);
    if (x1 <= x0 || y1 <= y0) return false;

    // Local content coordinates (y up) of the visible part.
    const float w = m_rect.size.width, h = m_rect.size.height;
    // Texture y grows downwards and local y upwards, hence the subtraction from h. A region 100
    // high at y = 0 on a picture 80 high gives top = 100 and bottom = 20.
    float left = x0 - m_rect.minX(), right = x1 - m_rect.minX();
    float top = h - (y0 - m_rect.minY()), bottom = h - (y1 - m_rect.minY());
    // Mirrors about the middle of the whole region, not of the visible part: with w = 100 and a
    // visible span of 0 to 60, left becomes 100 and right 40. The texture coordinates stay as they
    // are, which is what turns the picture round.
    if (m_flipX) {
        left = w - left;
        right = w - right;
    }
    if (m_flipY) {
        top = h - top;
        bottom = h - bottom;
    }
    const float u0 = x0 / tw, u1 = x1 / tw, v0 = y0 / th, v1 = y1 / th;
    const Color3B c = getColor();
    const Color4B color{c.r, c.g, c.b, opacity};
    out[0] = {toWorld.apply(Point(left, bottom)), u0, v1, color};
    out[1] = {toWorld.apply(Point(right, bottom)), u1, v1, color};
    out[2] = {toWorld.apply(Point(right, top)), u1, v0, color};
    out[3] = {toWorld.apply(Point(left, top)), u0, v0, color};
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld, std::uint8_t opacity) {
    Vertex v[4];
    if (quad(toWorld, opacity, v)) renderer.drawQuads(m_texture.get(), std::span<const Vertex>(v, 4), m_blend);
}

} // namespace engine
