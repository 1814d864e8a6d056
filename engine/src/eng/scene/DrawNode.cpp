/*
 * Records filled shapes as convex outlines in the node's own points and draws them all in one
 * batch of untextured triangles. The drawing calls reduce polygons, circles and lines to addShape,
 * which stores the outline with its colour. A concave polygon is cut into triangles first, because
 * draw splits each stored outline into a fan around its first point. Transform and opacity are
 * applied in draw, so stored shapes stay valid when the node moves or fades.
 */
#include "eng/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "eng/render/Renderer.h"

namespace eng {
namespace {

// Twice the signed area of the triangle o, a, b: positive when the path turns counter-clockwise
// with y pointing up, zero when the points lie in line.
float cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum: positive for a counter-clockwise outline. The square (0,0), (1,0), (1,1), (0,1)
// gives 2 / 2 = 1.
float signedArea(const std::vector<Vec2>& points) {
    float area = 0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const Vec2& p = points[i];
        const Vec2& q = points[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    return area / 2;
}

// Convex when no two corners turn in opposite directions; a straight corner gives 0 and counts for
// neither.
bool isConvex(const std::vector<Vec2>& points) {
    bool positive = false, negative = false;
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        float turn = cross(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        positive = positive || turn > 0;
        negative = negative || turn < 0;
    }
    return !(positive && negative);
}

// Needs a, b, c in counter-clockwise order. A point on an edge counts as inside.
bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon.
std::vector<std::vector<Vec2>> triangulate(std::vector<Vec2> points) {
    std::vector<std::vector<Vec2>> triangles;
    // Each pass removes one point or ends the loop, so the square of the count is more than
    // enough.
    std::size_t guard = points.size() * points.size();
    while (points.size() > 3 && guard-- > 0) {
        const std::size_t n = points.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const Vec2& a = points[(i + n - 1) % n];
            const Vec2& b = points[i];
            const Vec2& c = points[(i + 1) % n];
            // A corner that turns inward or runs straight cannot be an ear.
            if (cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (std::size_t j = 0; j < n && ear; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                ear = !insideTriangle(points[j], a, b, c);
            }
            if (!ear) continue;
            // a, b and c refer into `points`, so the triangle has to be copied before the erase
            // shifts them.
            triangles.push_back({a, b, c});
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;  // self-intersecting outline: keep what was found
    }
    if (points.size() == 3) triangles.push_back(points);
    return triangles;
}

std::vector<Vec2> circlePoints(const Vec2& center, float radius, unsigned segments) {
    std::vector<Vec2> points;
    // The last point stops one step short of the first, so none is repeated: 4 segments give 0,
    // 90, 180 and 270 degrees.
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float angle = step * static_cast<float>(i);
        points.emplace_back(center.x + radius * std::cos(angle), center.y + radius * std::sin(angle));
    }
    return points;
}

Color4B toBytes(const Color4F& c, uint8_t opacity) {
    auto channel = [](float v) {
        return static_cast<uint8_t>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
    };
    Color4B out(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    // Opacity scales alpha alone and rounds down: alpha 128 at opacity 128 becomes 16384 / 255 =
    // 64.
    out.a = static_cast<uint8_t>(out.a * opacity / 255);
    return out;
}

}  // namespace

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

bool DrawNode::init() { return Node::init(); }

void DrawNode::addShape(std::vector<Vec2> points, const Color4F& color) {
    if (points.size() < 3) return;
    _shapes.push_back(Shape{std::move(points), color});
}

void DrawNode::addLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& color) {
    const Vec2 d = to - from;
    const float length = d.length();
    if (length <= 0 || halfWidth <= 0) return;
    // The normal is as long as half the width. From (0,0) to (10,0) with halfWidth 2 it is (0,2),
    // giving the corners (0,-2), (10,-2), (10,2), (0,2).
    const Vec2 n(-d.y / length * halfWidth, d.x / length * halfWidth);
    addShape({from - n, to - n, to + n, from + n}, color);
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 3) return;
    std::vector<Vec2> outline(points, points + count);
    // The ear test takes positive turns as outward corners, so a clockwise outline must be turned
    // round before triangulate sees it.
    if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    if (isConvex(outline)) {
        addShape(outline, fill);
    } else {
        for (auto& triangle : triangulate(outline)) addShape(std::move(triangle), fill);
    }
    if (borderWidth > 0) {
        for (std::size_t i = 0, n = outline.size(); i < n; ++i) {
            // Each edge gets its own quad centred on the outline, so half of the border lies
            // outside the filled area.
            addLine(outline[i], outline[(i + 1) % n], borderWidth / 2, borderColor);
        }
    }
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    addShape(circlePoints(center, radius, segments), color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    addLine(from, to, radius, color);
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    if (_shapes.empty()) return;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (const Shape& shape : _shapes) {
        const int first = static_cast<int>(vertices.size());
        const Color4B color = toBytes(shape.color, state.opacity);
        for (const Vec2& p : shape.points) vertices.push_back(Vertex{nodeToWorld.apply(p), color, Vec2()});
        // A fan of n - 2 triangles: five points give (0,1,2), (0,2,3), (0,3,4), each shifted by
        // `first` to where this shape starts in the shared vertex list.
        for (int i = 1; i + 1 < static_cast<int>(shape.points.size()); ++i) {
            indices.insert(indices.end(), {first, first + i, first + i + 1});
        }
    }
    renderer.drawTriangles(nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()), BlendMode::NORMAL);
}

}  // namespace eng
