/*
 * Plain 2D geometry: lengths, rectangle tests, affine transforms and bounding boxes. Transforms
 * are chained with then and undone with inverted. applyToRect carries a rectangle's corners
 * through a transform and leaves the resulting box to boundsOfPoints.
 */
#include "eng/math/Math.h"

#include <algorithm>
#include <cmath>

namespace eng {

const Vec2 Vec2::ZERO(0, 0);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Size Size::ZERO(0, 0);
const Rect Rect::ZERO(0, 0, 0, 0);
const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const AffineTransform AffineTransform::IDENTITY{};

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

float Vec2::distance(const Vec2& o) const {
    return (*this - o).length();
}

bool Rect::containsPoint(const Vec2& p) const {
    // Points on the edges count as inside.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    // Looks for a gap on either axis; rectangles that merely touch still intersect.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

// Applies this transform first and o second: scaling by 2, then moving by 10, gives tx = 10, while
// the other order gives tx = 20.
AffineTransform AffineTransform::then(const AffineTransform& o) const {
    AffineTransform r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return IDENTITY;  // a collapsed transform has no inverse; nothing sensible maps back
    AffineTransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The offset is undone in the inverse's own scale: with a = d = 2 and tx = 10, det is 4 and
    // the new tx is -20 / 4 = -5.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect AffineTransform::applyToRect(const Rect& rect) const {
    // All four corners are needed, since a rotation can make any of them the outermost.
    const Vec2 corners[4] = {
        apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
        apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    return boundsOfPoints(corners, 4);
}

Rect boundsOfPoints(const Vec2* points, std::size_t count) {
    if (count == 0) return Rect();
    // Starts from the first point, not from 0, or the box would stretch to the origin.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng
