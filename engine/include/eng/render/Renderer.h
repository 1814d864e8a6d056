#pragma once

#include <string>

#include "eng/math/Math.h"

namespace eng {

class Texture2D;

struct Vertex {
    Vec2 position;   // world (design) points
    Color4B color;
    Vec2 texCoord;   // normalised texture coordinates
};

enum class BlendMode { NORMAL, ADDITIVE };

// Draws triangles in world points; the backend maps the view's design resolution to pixels.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color4B& clearColor) = 0;
    // texture may be null for flat colour.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) = 0;
    virtual void endFrame() = 0;
    // Writes the last finished frame as PNG. False (and a log line) on failure.
    virtual bool saveFrame(const std::string& pngPath) = 0;
};

}  // namespace eng
