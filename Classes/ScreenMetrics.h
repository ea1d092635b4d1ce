#pragma once

#include <engine/geometry.h>

// The game is laid out on a 768 × 1024 design page and shown in a 320 × 568 point window.
inline constexpr float kDesignWidth = 768.0f;
inline constexpr float kDesignHeight = 1024.0f;
inline constexpr float kWindowWidth = 320.0f;
inline constexpr float kWindowHeight = 568.0f;

/// Horizontal design-unit factor for a window of w × h points.
constexpr float posXFor(float w, float h) { return w < h ? w / 768.0f : w / 1024.0f; }
/// Vertical design-unit factor for a window of w × h points.
constexpr float posYFor(float w, float h) { return w <= h ? h / 1024.0f : h / 768.0f; }

// The window never changes size, so the factors are constants.
inline constexpr float POSX = posXFor(kWindowWidth, kWindowHeight);
inline constexpr float POSY = posYFor(kWindowWidth, kWindowHeight);
/// k times the mean scale: the uniform scale of pictures that must keep their proportions.
constexpr float meanScale(float k = 1.0f) { return k * (POSX + POSY) / 2.0f; }

/// A design point in window points.
constexpr engine::Point designPoint(float x, float y) { return {POSX * x, POSY * y}; }

/// A design point moved by a distance in window points (the layouts' tall-screen offsets).
constexpr engine::Point shifted(float designX, float designY, float dxPoints, float dyPoints) {
    return designPoint(designX, designY) + engine::Point(dxPoints, dyPoints);
}

/// The view location (pixels of the drawing surface, y down) that lands on a design point:
/// what a finger there would report.
[[nodiscard]] engine::Point designToViewPoint(float x, float y);
