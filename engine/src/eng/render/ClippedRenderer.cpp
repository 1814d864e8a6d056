/*
 * Cuts triangles against a stencil of convex shapes before they reach the target renderer.
 * drawTriangles walks the index list, joins neighbouring triangles into quads through mergeQuad
 * where it can, and hands each polygon to clipPolygon. The surviving pieces are split into
 * triangles again and sent on in a single call. The stencil is normalized once, in the
 * constructor, and its bounds are kept to skip shapes that cannot touch a piece.
 */
#include "eng/render/ClippedRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

Rect boundsOf(const std::vector<Vec2>& points) {
    return boundsOfPoints(points.data(), points.size());
}

Rect boundsOf(const VertexPolygon& polygon) {
    std::vector<Vec2> points;
    points.reserve(polygon.size());
    for (const Vertex& v : polygon) points.push_back(v.position);
    return boundsOf(points);
}

bool validIndex(int i, int count) { return i >= 0 && i < count; }

// The two triangles of a quad as one convex four-corner polygon, when they share an edge, make a
// convex shape and carry colour and texture that vary evenly across both. Clipping the quad whole
// leaves no seam along its diagonal.
bool mergeQuad(const Vertex* v, const int* t, const int* u, VertexPolygon* quad) {
    // Counts the corners of the second triangle that the first also has and remembers the odd one
    // out. For t = 0, 1, 2 and u = 0, 2, 3, two are shared and other is 3.
    int shared = 0, other = -1;
    for (int k = 0; k < 3; ++k) {
        const bool inFirst = u[k] == t[0] || u[k] == t[1] || u[k] == t[2];
        shared += inFirst;
        if (!inFirst) other = u[k];
    }
    if (shared != 2 || other < 0) return false;
    // Put the other corner between the ends of the shared edge.
    VertexPolygon corners;
    // Continuing that example, the shared edge runs from 2 back to 0, so corner 3 goes in after 2
    // and the outline reads 0, 1, 2, 3.
    for (int k = 0; k < 3; ++k) {
        const int a = t[k], b = t[(k + 1) % 3];
        corners.push_back(v[a]);
        const bool aShared = a == u[0] || a == u[1] || a == u[2];
        const bool bShared = b == u[0] || b == u[1] || b == u[2];
        if (aShared && bShared) corners.push_back(v[other]);
    }
    // Convex: every turn the same way.
    int turns = 0;
    // Four equal turns add up to 4 or -4, so either winding passes. A straight corner adds 0 and
    // the pair is refused, leaving its triangles to be clipped separately.
    for (int k = 0; k < 4; ++k) {
        const Vec2 &p = corners[k].position, &q = corners[(k + 1) % 4].position, &r = corners[(k + 2) % 4].position;
        const double cross = static_cast<double>(q.x - p.x) * (r.y - q.y) - static_cast<double>(q.y - p.y) * (r.x - q.x);
        turns += cross > 0 ? 1 : cross < 0 ? -1 : 0;
    }
    if (std::abs(turns) != 4) return false;
    // Even: the fourth corner is where the plane through the first three puts it.
    const Vertex &a = v[t[0]], &b = v[t[1]], &c = v[t[2]], &d = v[other];
    // Twice the signed area of the first triangle; too thin a triangle cannot be divided by
    // reliably.
    const double det = static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                       static_cast<double>(c.position.x - a.position.x) * (b.position.y - a.position.y);
    if (std::fabs(det) < 1e-9) return false;
    // s and r place d as a + s * (b - a) + r * (c - a). For a unit square with a (0,0), b (1,0), c
    // (1,1) and d (0,1), s is -1 and r is 1. Texture and colour must follow the same weights.
    const double s = (static_cast<double>(d.position.x - a.position.x) * (c.position.y - a.position.y) -
                      static_cast<double>(c.position.x - a.position.x) * (d.position.y - a.position.y)) / det;
    const double r = (static_cast<double>(b.position.x - a.position.x) * (d.position.y - a.position.y) -
                      static_cast<double>(d.position.x - a.position.x) * (b.position.y - a.position.y)) / det;
    auto predicted = [s, r](double x, double y, double z) { return x + s * (y - x) + r * (z - x); };
    auto close = [](double want, double got, double tolerance) { return std::fabs(want - got) <= tolerance; };
    // Colours may be one step off, which leaves room for channels rounded to whole numbers.
    if (!close(predicted(a.texCoord.x, b.texCoord.x, c.texCoord.x), d.texCoord.x, 1e-4) ||
        !close(predicted(a.texCoord.y, b.texCoord.y, c.texCoord.y), d.texCoord.y, 1e-4) ||
        !close(predicted(a.color.r, b.color.r, c.color.r), d.color.r, 1) ||
        !close(predicted(a.color.g, b.color.g, c.color.g), d.color.g, 1) ||
        !close(predicted(a.color.b, b.color.b, c.color.b), d.color.b, 1) ||
        !close(predicted(a.color.a, b.color.a, c.color.a), d.color.a, 1)) {
        return false;
    }
    *quad = std::move(corners);
    return true;
}

}  // namespace

ClippedRenderer::ClippedRenderer(Renderer& target, std::vector<std::vector<Vec2>> stencil, bool inverted)
    : _target(target), _inverted(inverted) {
    for (const auto& outline : stencil) {
        std::vector<Vec2> points = normalizeConvex(outline);
        // Outlines that normalize to nothing are dropped. If none remain, the plain clip lets
        // nothing through and the inverted one lets everything through.
        if (points.empty()) continue;
        // Taken before the points are moved into the shape.
        Rect bounds = boundsOf(points);
        _stencil.push_back(Shape{std::move(points), bounds});
    }
}

std::vector<VertexPolygon> ClippedRenderer::clipPolygon(const VertexPolygon& subject) const {
    // rest holds what no shape so far has covered, so overlapping shapes do not yield the same
    // area twice, which would blend translucent pixels twice. With a subject from 0 to 10 and
    // shapes over 0 to 6 and 4 to 10, the first yields 0 to 6 and leaves 6 to 10, and the second
    // yields just 6 to 10.
    std::vector<VertexPolygon> rest{subject};
    std::vector<VertexPolygon> inside;
    // Peel each stencil shape off what is left; inverted keeps the remainder, otherwise the peeled parts.
    for (const Shape& shape : _stencil) {
        std::vector<VertexPolygon> next;
        for (const VertexPolygon& piece : rest) {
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
        if (rest.empty()) break;
    }
    return _inverted ? rest : inside;
}

void ClippedRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                    const int* indices, int indexCount, BlendMode blend) {
    std::vector<Vertex> outVertices;
    std::vector<int> outIndices;
    auto emit = [&](const VertexPolygon& subject) {
        for (const VertexPolygon& piece : clipPolygon(subject)) {
            // Indices in a piece count from its own first vertex, so the offset is read before the
            // vertices are appended.
            const int first = static_cast<int>(outVertices.size());
            outVertices.insert(outVertices.end(), piece.begin(), piece.end());
            // A fan from the first corner, which is enough because the pieces are convex: five
            // corners give 0 1 2, 0 2 3 and 0 3 4.
            for (int k = 1; k + 1 < static_cast<int>(piece.size()); ++k) {
                outIndices.insert(outIndices.end(), {first, first + k, first + k + 1});
            }
        }
    };
    // One or two indices left over at the end are ignored.
    for (int i = 0; i + 2 < indexCount;) {
        const int* t = indices + i;
        if (!validIndex(t[0], vertexCount) || !validIndex(t[1], vertexCount) || !validIndex(t[2], vertexCount)) {
            // Steps over the whole triple, so the triangles after it stay aligned.
            i += 3;
            continue;
        }
        VertexPolygon quad;
        const int* u = indices + i + 3;
        // The length test comes first, since u may point just past the end of the list. If the
        // second triangle is invalid, the first is still drawn alone.
        if (i + 5 < indexCount && validIndex(u[0], vertexCount) && validIndex(u[1], vertexCount) &&
            validIndex(u[2], vertexCount) && mergeQuad(vertices, t, u, &quad)) {
            emit(quad);
            i += 6;
            continue;
        }
        emit(VertexPolygon{vertices[t[0]], vertices[t[1]], vertices[t[2]]});
        i += 3;
    }
    if (outIndices.empty()) return;
    _target.drawTriangles(texture, outVertices.data(), static_cast<int>(outVertices.size()), outIndices.data(),
                          static_cast<int>(outIndices.size()), blend);
}

}  // namespace eng
