#pragma once

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/ref.h"

#include <memory>
#include <string>

namespace engine {

class Node;
class Renderer;

/// What a render texture needs from the backend that draws the frame.
class RenderDevice {
public:
    /// An off-screen picture being drawn into.
    class Target {
    public:
        virtual ~Target() = default;
        /// Starts drawing into the target, cleared to `clear`; the returned renderer maps
        /// window points (0,0)–(points) onto the whole target.
        virtual Renderer& begin(Size points, Color4B clear) = 0;
        /// Finishes drawing; the frame's own drawing resumes where it was.
        virtual void end() = 0;
        /// The target's pixels, the right way up.
        virtual Image read() = 0;
    };

    virtual ~RenderDevice() = default;
    /// Output pixels per window point, per axis, of the current frame.
    virtual Point getPixelScale() const = 0;
    virtual std::unique_ptr<Target> createTarget(int pixelWidth, int pixelHeight) = 0;
};

/// An off-screen picture of width × height window points, at the frame's pixel scale.
class RenderTexture : public Ref {
public:
    /// Null (with a log line) when no render device is installed or the target cannot be made.
    static RefPtr<RenderTexture> create(float widthPoints, float heightPoints);
    /// The same at a chosen number of pixels per point (1: a picture whose pixel size is its point
    /// size, so that a sprite made from the saved file shows as large as the scene it took).
    static RefPtr<RenderTexture> create(float widthPoints, float heightPoints, float pixelsPerPoint);
    ~RenderTexture() override;

    /// Starts drawing, cleared to transparent.
    void begin();
    /// Starts drawing, cleared to `color`.
    void beginWithClear(Color4B color);
    /// Draws `node` and its subtree as it stands in its scene (between begin and end).
    void draw(Node& node);
    void end();

    /// The picture drawn so far, the right way up.
    Image newImage() const;
    /// Saves as PNG under `fileName` in the writable folder; false with a log line on failure.
    [[nodiscard]] bool saveToFile(const std::string& fileName, bool withAlpha = true) const;

    Size getContentSize() const { return m_points; }
    int getPixelWidth() const { return m_pixelWidth; }
    int getPixelHeight() const { return m_pixelHeight; }

private:
    static RefPtr<RenderTexture> create(float widthPoints, float heightPoints, Point pixelScale);
    RenderTexture(Size points, int pixelWidth, int pixelHeight, std::unique_ptr<RenderDevice::Target> target);

    Size m_points;
    int m_pixelWidth;
    int m_pixelHeight;
    std::unique_ptr<RenderDevice::Target> m_target;
    Renderer* m_renderer = nullptr; // non-null between begin and end
};

} // namespace engine
