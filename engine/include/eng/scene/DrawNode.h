#pragma once

#include <vector>

#include "eng/math/Math.h"
#include "eng/scene/Node.h"

namespace eng {

// Filled shapes drawn in node space. Every shape is kept as a convex polygon, so a clipping node can
// use the same shapes as its stencil.
class DrawNode : public Node {
public:
    struct Shape {
        std::vector<Vec2> points;  // convex, in node space
        Color4F color;
    };

    static DrawNode* create();
    bool init() override;

    // A filled polygon (a concave one is split into triangles) with an optional border of
    // `borderWidth` points centred on its edges.
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor) {
        drawPolygon(points.data(), static_cast<int>(points.size()), fill, borderWidth, borderColor);
    }
    void drawSolidCircle(const Vec2& center, float radius, unsigned segments, const Color4F& color);
    // A line `radius` points either side of the segment from `from` to `to`.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void clear() { _shapes.clear(); }

    const std::vector<Shape>& getShapes() const { return _shapes; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    DrawNode() = default;

private:
    void addShape(std::vector<Vec2> points, const Color4F& color);
    void addLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& color);
    std::vector<Shape> _shapes;
};

}  // namespace eng
