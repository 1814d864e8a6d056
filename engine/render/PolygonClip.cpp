/*
 * Cuts convex polygons by convex outlines, carrying texture coordinates and colours along to the
 * new vertices. Both intersection and subtraction go round the clip outline edge by edge and split
 * the polygon at the line through that edge. They rely on the outline being counterclockwise, so
 * that its inside lies to the left of each edge; normalizeConvex gives it that order. Results with
 * next to no area are dropped, so slivers don't pile up.
 */
#include "render/PolygonClip.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Areas at or below this count as empty, in square units of the positions.
constexpr double kMinArea = 1e-6;

// Cross product of a->b and a->p: positive when p is left of the line, zero on it. For a (0,0), b
// (10,0) and p (3,2) it is 20. Widening to double before subtracting limits rounding error.
double side(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
}

// Rounds to nearest instead of cutting off: halfway from 10 to 21 is 15.5, giving 16.
uint8_t mix(uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(std::lround(from + (static_cast<float>(to) - from) * t));
}

Vertex lerp(const Vertex& p, const Vertex& q, float t) {
    Vertex v;
    v.position = p.position + (q.position - p.position) * t;
    v.texCoord = p.texCoord + (q.texCoord - p.texCoord) * t;
    v.color = Color4B(mix(p.color.r, q.color.r, t), mix(p.color.g, q.color.g, t), mix(p.color.b, q.color.b, t),
                      mix(p.color.a, q.color.a, t));
    return v;
}

// The part of `polygon` left of the line a->b (or right of it when `keepLeft` is false).
VertexPolygon clipHalfPlane(const VertexPolygon& polygon, const Vec2& a, const Vec2& b, bool keepLeft) {
    VertexPolygon out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = polygon[i];
        const Vertex& q = polygon[(i + 1) % n];
        double sp = side(a, b, p.position), sq = side(a, b, q.position);
        if (!keepLeft) {
            sp = -sp;
            sq = -sq;
        }
        // Points on the line are kept for both sides, so the two halves meet along the cut without
        // a gap.
        if (sp >= 0) out.push_back(p);
        // The edge crosses the line, so sp and sq differ and the division is sound. With sp = 6
        // and sq = -2, t = 0.75: the new vertex lies three quarters of the way from p to q.
        if ((sp >= 0) != (sq >= 0)) out.push_back(lerp(p, q, static_cast<float>(sp / (sp - sq))));
    }
    return out;
}

bool hasArea(const VertexPolygon& polygon) { return polygon.size() >= 3 && polygonArea(polygon) > kMinArea; }

}  // namespace

double polygonArea(const VertexPolygon& polygon) {
    double area = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2& p = polygon[i].position;
        const Vec2& q = polygon[(i + 1) % n].position;
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    // The shoelace sum is negative for clockwise polygons, so the sign is removed.
    return std::fabs(area) / 2;
}

std::vector<Vec2> normalizeConvex(const std::vector<Vec2>& outline) {
    std::vector<Vec2> points;
    for (const Vec2& p : outline) {
        // Repeated neighbours would make zero-length edges, which have no direction to clip
        // against.
        if (points.empty() || points.back() != p) points.push_back(p);
    }
    while (points.size() > 1 && points.front() == points.back()) points.pop_back();
    if (points.size() < 3) return {};
    double area = 0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % n];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    if (std::fabs(area) / 2 <= kMinArea) return {};
    // A negative sum means clockwise order; reversing puts the inside on the left, as the clipping
    // functions expect.
    if (area < 0) std::reverse(points.begin(), points.end());
    return points;
}

// Keeps the left part at each clip edge in turn; what survives them all is the overlap. An overlap
// that is only a point or a line comes back as an empty polygon.
VertexPolygon intersectConvex(const VertexPolygon& subject, const std::vector<Vec2>& clip) {
    VertexPolygon rest = subject;
    for (std::size_t i = 0, n = clip.size(); i < n && !rest.empty(); ++i) {
        rest = clipHalfPlane(rest, clip[i], clip[(i + 1) % n], true);
    }
    return hasArea(rest) ? rest : VertexPolygon();
}

void subtractConvex(const VertexPolygon& subject, const std::vector<Vec2>& clip, std::vector<VertexPolygon>& out) {
    // Outside edge i but inside edges 0..i-1: disjoint convex pieces that together are subject \ clip.
    VertexPolygon rest = subject;
    // Cutting the square 2..8 out of the square 0..10, starting at the bottom edge, yields strips
    // of area 20, 16, 16 and 12: 64 in all, which is 100 - 36. The loop ends early once the
    // remainder has no area.
    for (std::size_t i = 0, n = clip.size(); i < n && hasArea(rest); ++i) {
        VertexPolygon outside = clipHalfPlane(rest, clip[i], clip[(i + 1) % n], false);
        if (hasArea(outside)) out.push_back(std::move(outside));
        // Narrowing the remainder keeps the next strip from overlapping this one.
        rest = clipHalfPlane(rest, clip[i], clip[(i + 1) % n], true);
    }
}

}  // namespace eng
