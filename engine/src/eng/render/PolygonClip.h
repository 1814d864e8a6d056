#pragma once

#include <vector>

#include "eng/render/Renderer.h"

namespace eng {

// A convex polygon whose corners carry colour and texture coordinates.
using VertexPolygon = std::vector<Vertex>;

// Counter-clockwise copy of a convex outline; empty when it encloses no area.
std::vector<Vec2> normalizeConvex(const std::vector<Vec2>& outline);

// `subject` (convex) inside the counter-clockwise convex `clip`; empty when they do not meet.
VertexPolygon intersectConvex(const VertexPolygon& subject, const std::vector<Vec2>& clip);
// `subject` minus `clip` as disjoint convex pieces, appended to `out`.
void subtractConvex(const VertexPolygon& subject, const std::vector<Vec2>& clip, std::vector<VertexPolygon>& out);

double polygonArea(const VertexPolygon& polygon);

}  // namespace eng
