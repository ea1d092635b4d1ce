/*
 * Draws nodes into an off-screen target of the current render device and hands the pixels back as
 * an Image or a file. Creation turns points into pixels and obtains the target; beginning a pass
 * borrows the target's renderer, which drawing passes on to nodes until the pass ends. The
 * borrowed pointer doubles as the sign that a pass is open.
 */
#include "engine/render_texture.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/services.h"

#include <cmath>

namespace engine {

RefPtr<RenderTexture> RenderTexture::create(float widthPoints, float heightPoints) {
    return create(widthPoints, heightPoints, services().renderDevice->getPixelScale());
}

RefPtr<RenderTexture> RenderTexture::create(float widthPoints, float heightPoints, float pixelsPerPoint) {
    return create(widthPoints, heightPoints, Point{pixelsPerPoint, pixelsPerPoint});
}

RefPtr<RenderTexture> RenderTexture::create(float widthPoints, float heightPoints, Point scale) {
    RenderDevice* device = services().renderDevice;
    // Rounds to the nearest pixel: 33.3 points at scale 1.5 are 49.95, hence 50 pixels. The
    // unrounded point size is still what the target is begun with.
    const int w = static_cast<int>(std::lround(widthPoints * scale.x));
    const int h = static_cast<int>(std::lround(heightPoints * scale.y));
    auto target = device->createTarget(w, h);
    if (!target) {
        log("render texture: cannot make %gx%g points (%dx%d pixels)", widthPoints, heightPoints, w, h);
        return nullptr;
    }
    return RefPtr<RenderTexture>(new RenderTexture(Size{widthPoints, heightPoints}, w, h, std::move(target)));
}

RenderTexture::RenderTexture(Size points, int pixelWidth, int pixelHeight, std::unique_ptr<RenderDevice::Target> target)
    : m_points(points), m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight), m_target(std::move(target)) {}

// Closes a pass left open while the target still exists.
RenderTexture::~RenderTexture() { end(); }

void RenderTexture::begin() { beginWithClear(Color4B{0, 0, 0, 0}); }

void RenderTexture::beginWithClear(Color4B color) { m_renderer = &m_target->begin(m_points, color); }

void RenderTexture::draw(Node& node) {
    if (!m_renderer) {
        log("render texture: draw outside begin / end ignored");
        return;
    }
    // The node lands where it stands in its scene: the target covers window points from (0, 0).
    Node* parent = node.getParent();
    const AffineTransform parentToWorld = parent ? parent->nodeToWorldTransform() : AffineTransform::identity();
    // A parent's opacity reaches the node only if that parent cascades it; otherwise the node
    // starts from fully opaque.
    const std::uint8_t opacity = parent && parent->isCascadeOpacityEnabled() ? parent->getDisplayedOpacity() : 255;
    node.visit(*m_renderer, parentToWorld, opacity);
}

void RenderTexture::end() {
    // Makes a second end, or one without a begin, harmless.
    if (!m_renderer) return;
    m_target->end();
    m_renderer = nullptr;
}

Image RenderTexture::newImage() const { return m_target->read(); }

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) const {
    // A relative name lands in the writable folder; an absolute path is used as given.
    const std::string path = Files::isAbsolute(fileName) ? fileName : services().files->writablePath(fileName);
    return newImage().saveToFile(path, withAlpha);
}

} // namespace engine
