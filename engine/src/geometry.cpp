/*
 * Affine maths for 2D placement, where a point maps to x' = a*x + c*y + tx and y' = b*x + d*y +
 * ty.
 */
#include "engine/geometry.h"

#include <algorithm>
#include <numbers>

namespace engine {

AffineTransform AffineTransform::rotation(float degrees) {
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    const double r = double(degrees) * std::numbers::pi / 180.0;
    const float c = float(std::cos(r));
    const float s = float(std::sin(r));
    return {c, -s, s, c, 0, 0};
}

// The right operand acts first: a move by (5, 0) times a scaling by 2 takes (1, 0) to (7, 0).
AffineTransform AffineTransform::operator*(const AffineTransform& f) const {
    return {a * f.a + c * f.b, b * f.a + d * f.b,        a * f.c + c * f.d,
            b * f.c + d * f.d, a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // A node scaled to 0 lands here; the identity avoids dividing by zero but undoes nothing.
    if (det == 0) return identity();
    const float k = 1.0f / det;
    return {k * d, -k * b, -k * c, k * a, k * (c * ty - d * tx), k * (b * tx - a * ty)};
}

// Rotation can make any corner the extreme one, so all four are mapped; a 2x1 rectangle turned by
// 90 degrees gives a 1x2 box.
Rect AffineTransform::apply(const Rect& r) const {
    const Point p[4] = {apply(Point(r.minX(), r.minY())), apply(Point(r.maxX(), r.minY())),
                        apply(Point(r.minX(), r.maxY())), apply(Point(r.maxX(), r.maxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
