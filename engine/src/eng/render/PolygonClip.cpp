#include "eng/render/PolygonClip.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr double kMinArea = 1e-6;
// Corners closer than this (in points, about a thousandth of a pixel) count as one.
constexpr float kSamePoint = 1e-3f;

// How far (in points) the hole's outline may move inwards to spare thin triangles.
constexpr double kRingTolerance = 0.2;

bool samePoint(const Vec2& a, const Vec2& b) { return std::fabs(a.x - b.x) < kSamePoint && std::fabs(a.y - b.y) < kSamePoint; }

double side(const Vec2& a, const Vec2& b, const Vec2& p) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
}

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

// Where an edge crosses a line. The ends are taken in a fixed order, so two polygons that share an
// edge get the very same point and no crack opens between them.
Vertex crossing(const Vertex& p, const Vertex& q, double sp, double sq) {
    const bool swap = q.position.x < p.position.x || (q.position.x == p.position.x && q.position.y < p.position.y);
    return swap ? lerp(q, p, static_cast<float>(sq / (sq - sp))) : lerp(p, q, static_cast<float>(sp / (sp - sq)));
}

// The part of `polygon` left of the line a->b.
VertexPolygon clipHalfPlane(const VertexPolygon& polygon, const Vec2& a, const Vec2& b) {
    VertexPolygon out;
    const std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vertex& p = polygon[i];
        const Vertex& q = polygon[(i + 1) % n];
        const double sp = side(a, b, p.position), sq = side(a, b, q.position);
        if (sp >= 0) out.push_back(p);
        if ((sp >= 0) != (sq >= 0)) out.push_back(crossing(p, q, sp, sq));
    }
    return out;
}

double signedArea(const VertexPolygon& polygon) {
    double area = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2& p = polygon[i].position;
        const Vec2& q = polygon[(i + 1) % n].position;
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return area / 2;
}

bool hasArea(const VertexPolygon& polygon) { return polygon.size() >= 3 && std::fabs(signedArea(polygon)) > kMinArea; }

void counterClockwise(VertexPolygon& polygon) {
    if (signedArea(polygon) < 0) std::reverse(polygon.begin(), polygon.end());
}

double distanceToLine(const Vec2& p, const Vec2& a, const Vec2& b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    return length > 0 ? std::fabs(side(a, b, p)) / length : std::hypot(p.x - a.x, p.y - a.y);
}

// Drops corners of a convex outline that lie within `tolerance` of the chord past them. A finely
// divided circle then cuts the ring into fewer, fatter triangles: SDL's software rasterizer paints
// stray pixels along long thin ones. The outline only shrinks, by less than the tolerance.
VertexPolygon simplifyConvex(const VertexPolygon& polygon, double tolerance) {
    const std::size_t n = polygon.size();
    if (n <= 3) return polygon;
    VertexPolygon out{polygon[0]};
    std::size_t from = 0;
    while (from < n) {
        std::size_t to = from + 1;
        while (to + 1 <= n) {
            const std::size_t candidate = to + 1;  // index n means the first corner again
            bool fits = true;
            for (std::size_t k = from + 1; k < candidate && fits; ++k) {
                fits = distanceToLine(polygon[k % n].position, polygon[from % n].position,
                                      polygon[candidate % n].position) <= tolerance;
            }
            if (!fits) break;
            to = candidate;
        }
        if (to >= n) break;
        out.push_back(polygon[to]);
        from = to;
    }
    return out.size() >= 3 ? out : polygon;
}

// Where the ray from `centre` through `through` leaves the convex counter-clockwise `polygon`.
Vertex exitPoint(const VertexPolygon& polygon, const Vec2& centre, const Vec2& through) {
    const double dx = static_cast<double>(through.x) - centre.x, dy = static_cast<double>(through.y) - centre.y;
    double best = INFINITY;
    std::size_t edge = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vec2& a = polygon[i].position;
        const Vec2& b = polygon[(i + 1) % n].position;
        const double nx = static_cast<double>(b.y) - a.y, ny = static_cast<double>(a.x) - b.x;  // outward
        const double towards = nx * dx + ny * dy;
        if (towards <= 0) continue;
        const double t =
            -(nx * (static_cast<double>(centre.x) - a.x) + ny * (static_cast<double>(centre.y) - a.y)) / towards;
        if (t < best) {
            best = t;
            edge = i;
        }
    }
    const Vertex& a = polygon[edge];
    const Vertex& b = polygon[(edge + 1) % polygon.size()];
    const double ex = static_cast<double>(b.position.x) - a.position.x;
    const double ey = static_cast<double>(b.position.y) - a.position.y;
    const double px = centre.x + best * dx - a.position.x, py = centre.y + best * dy - a.position.y;
    const double length2 = ex * ex + ey * ey;
    const double s = length2 > 0 ? std::clamp((px * ex + py * ey) / length2, 0.0, 1.0) : 0.0;
    return lerp(a, b, static_cast<float>(s));
}

double angleAround(const Vec2& centre, const Vec2& p) {
    return std::atan2(static_cast<double>(p.y) - centre.y, static_cast<double>(p.x) - centre.x);
}

// Turn from `from` to `to`, counter-clockwise, in [0, 2 pi).
double turn(double from, double to) {
    double d = std::fmod(to - from, 2 * M_PI);
    return d < 0 ? d + 2 * M_PI : d;
}

// Triangles covering `outer` minus `inner` (both convex and counter-clockwise, `inner` inside
// `outer`). Rays from a point of `inner` through each of its corners cut the ring into sectors of
// less than half a turn; each sector is fanned from its inner corner, and neighbouring sectors
// share their ray edge whole. Outer corners are given to sectors by angle, so a corner that lies on
// a ray ends up in one sector or as a zero-area sliver, never around the wrong way.
void triangulateRing(const VertexPolygon& outer, const VertexPolygon& cut, std::vector<VertexPolygon>& out) {
    const VertexPolygon inner = simplifyConvex(cut, kRingTolerance);
    Vec2 centre;
    for (const Vertex& v : inner) centre += v.position;
    centre = centre / static_cast<float>(inner.size());
    const std::size_t m = inner.size();
    std::vector<Vertex> exits;
    std::vector<double> rayAngles;
    for (const Vertex& v : inner) {
        exits.push_back(exitPoint(outer, centre, v.position));
        rayAngles.push_back(angleAround(centre, v.position));
    }
    std::vector<double> cornerAngles;
    for (const Vertex& v : outer) cornerAngles.push_back(angleAround(centre, v.position));

    VertexPolygon sector;
    std::vector<std::pair<double, std::size_t>> corners;
    for (std::size_t k = 0; k < m; ++k) {
        const std::size_t next = (k + 1) % m;
        const double span = turn(rayAngles[k], rayAngles[next]);
        corners.clear();
        for (std::size_t j = 0; j < outer.size(); ++j) {
            const double offset = turn(rayAngles[k], cornerAngles[j]);
            if (offset > 0 && offset < span) corners.emplace_back(offset, j);
        }
        std::sort(corners.begin(), corners.end());
        sector.clear();
        sector.push_back(inner[k]);
        sector.push_back(exits[k]);
        for (const auto& corner : corners) sector.push_back(outer[corner.second]);
        sector.push_back(exits[next]);
        sector.push_back(inner[next]);
        for (std::size_t i = 1; i + 1 < sector.size(); ++i) {
            VertexPolygon triangle{sector[0], sector[i], sector[i + 1]};
            if (hasArea(triangle)) out.push_back(std::move(triangle));
        }
    }
}

}  // namespace

double polygonArea(const VertexPolygon& polygon) { return std::fabs(signedArea(polygon)); }

std::vector<Vec2> normalizeConvex(const std::vector<Vec2>& outline) {
    // A closing corner that lands on, or just past, the first one would fold the outline back.
    std::vector<Vec2> points;
    for (const Vec2& p : outline) {
        if (points.empty() || !samePoint(points.back(), p)) points.push_back(p);
    }
    while (points.size() > 1 && samePoint(points.front(), points.back())) points.pop_back();
    if (points.size() < 3) return {};
    double area = 0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % n];
        area += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    if (std::fabs(area) / 2 <= kMinArea) return {};
    if (area < 0) std::reverse(points.begin(), points.end());
    return points;
}

VertexPolygon intersectConvex(const VertexPolygon& subject, const std::vector<Vec2>& clip) {
    VertexPolygon rest = subject;
    for (std::size_t i = 0, n = clip.size(); i < n && !rest.empty(); ++i) {
        rest = clipHalfPlane(rest, clip[i], clip[(i + 1) % n]);
    }
    return hasArea(rest) ? rest : VertexPolygon();
}

void subtractConvex(const VertexPolygon& subject, const std::vector<Vec2>& clip, std::vector<VertexPolygon>& out) {
    if (!hasArea(subject)) return;
    VertexPolygon inner = intersectConvex(subject, clip);
    if (inner.empty()) {
        out.push_back(subject);
        return;
    }
    if (polygonArea(subject) - polygonArea(inner) <= kMinArea) return;
    VertexPolygon outer = subject;
    counterClockwise(outer);
    counterClockwise(inner);
    triangulateRing(outer, inner, out);
}

}  // namespace eng
