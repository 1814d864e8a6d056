/*
 * Stands in front of another renderer and cuts triangles against a set of convex stencil shapes
 * before passing them on. The constructor normalizes the outlines once, and drawing splits each
 * valid triangle into convex pieces, turns these back into triangles and sends them in a single
 * call. Normally the parts inside the shapes survive; inverted, the parts outside all of them do.
 * With no usable shape, normal mode draws nothing and inverted mode draws the triangles whole.
 */
#include "render/ClippedRenderer.h"

#include <algorithm>

namespace eng {
namespace {

// Needs at least one point, since the first one seeds the extremes.
Rect boundsOf(const std::vector<Vec2>& points) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect boundsOf(const VertexPolygon& polygon) {
    std::vector<Vec2> points;
    points.reserve(polygon.size());
    for (const Vertex& v : polygon) points.push_back(v.position);
    return boundsOf(points);
}

}  // namespace

ClippedRenderer::ClippedRenderer(Renderer& target, std::vector<std::vector<Vec2>> stencil, bool inverted)
    : _target(target), _inverted(inverted) {
    for (const auto& outline : stencil) {
        std::vector<Vec2> points = normalizeConvex(outline);
        // An outline without area can neither hide nor show anything, so it is dropped.
        if (points.empty()) continue;
        // The bounds must be taken before the points are moved into the shape.
        Rect bounds = boundsOf(points);
        _stencil.push_back(Shape{std::move(points), bounds});
    }
}

// Later shapes see only what earlier ones left, so the pieces do not overlap. Where two shapes
// overlap, a translucent triangle is thus still blended once, not twice.
std::vector<VertexPolygon> ClippedRenderer::clipTriangle(const Vertex& a, const Vertex& b, const Vertex& c) const {
    std::vector<VertexPolygon> rest{VertexPolygon{a, b, c}};
    std::vector<VertexPolygon> inside;
    // Peel each stencil shape off what is left; inverted keeps the remainder, otherwise the peeled parts.
    for (const Shape& shape : _stencil) {
        std::vector<VertexPolygon> next;
        for (const VertexPolygon& piece : rest) {
            // Pieces whose bounds miss the shape pass on uncut, which saves the clipping work and
            // avoids needless splits.
            if (!boundsOf(piece).intersectsRect(shape.bounds)) {
                next.push_back(piece);
                continue;
            }
            if (!_inverted) {
                VertexPolygon in = intersectConvex(piece, shape.points);
                if (!in.empty()) inside.push_back(std::move(in));
            }
            subtractConvex(piece, shape.points, next);
        }
        rest = std::move(next);
        // Once nothing is left, further shapes can't change either result.
        if (rest.empty()) break;
    }
    return _inverted ? rest : inside;
}

void ClippedRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode blend) {
    std::vector<Vertex> outVertices;
    std::vector<int> outIndices;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        // A triangle with an index outside the vertex array is skipped and the rest are still
        // drawn. Indices left over after the last full triple are ignored by the loop.
        if (ia < 0 || ib < 0 || ic < 0 || ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
        for (const VertexPolygon& piece : clipTriangle(vertices[ia], vertices[ib], vertices[ic])) {
            const int first = static_cast<int>(outVertices.size());
            outVertices.insert(outVertices.end(), piece.begin(), piece.end());
            // Fans the convex piece out from its first vertex. Five vertices starting at 4 give
            // (4,5,6), (4,6,7) and (4,7,8).
            for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k) {
                outIndices.insert(outIndices.end(), {first, first + k, first + k + 1});
            }
        }
    }
    if (outIndices.empty()) return;
    _target.drawTriangles(texture, outVertices.data(), static_cast<int>(outVertices.size()), outIndices.data(),
                          static_cast<int>(outIndices.size()), blend);
}

}  // namespace eng
