#pragma once

#include <vector>

#include "eng/render/PolygonClip.h"
#include "eng/render/Renderer.h"

namespace eng {

// Passes triangles on to another renderer, cut to the inside of a stencil (a union of convex shapes
// in world points) or, inverted, to everything outside it.
class ClippedRenderer : public Renderer {
public:
    ClippedRenderer(Renderer& target, std::vector<std::vector<Vec2>> stencil, bool inverted);

    void beginFrame(const Color4B& clearColor, const FrameMapping& mapping) override {
        _target.beginFrame(clearColor, mapping);
    }
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendMode blend) override;
    void endFrame() override { _target.endFrame(); }
    bool saveFrame(const std::string& pngPath) override { return _target.saveFrame(pngPath); }

    // The pieces of one convex polygon that survive the clip.
    std::vector<VertexPolygon> clipPolygon(const VertexPolygon& subject) const;

private:
    struct Shape {
        std::vector<Vec2> points;
        Rect bounds;
    };
    Renderer& _target;
    std::vector<Shape> _stencil;
    bool _inverted;
};

}  // namespace eng
