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

// Where a frame's world points land: `worldToFrame` takes them to pixels (origin top left) of a
// frame `frameSize` big, which a renderer stretches over its own output. An empty frame size
// means world points are output pixels, y up.
struct FrameMapping {
    AffineTransform worldToFrame;
    Size frameSize;

    // World points to pixels of an output `width` x `height` big.
    AffineTransform toOutput(int width, int height) const;
};

// Draws triangles in world points, mapped to pixels as the frame's mapping says.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color4B& clearColor, const FrameMapping& mapping) = 0;
    // texture may be null for flat colour.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendMode blend) = 0;
    virtual void endFrame() = 0;
    // Writes the last finished frame as PNG. False (and a log line) on failure.
    virtual bool saveFrame(const std::string& pngPath) = 0;
};

}  // namespace eng
