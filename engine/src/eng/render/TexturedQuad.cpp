/*
 * Turns a texture region and a node's transform into the four vertices of one quad and hands them
 * to the renderer. Both functions use the same corner order, so the texels filled by regionTexels
 * fit drawTexturedQuad as they are.
 */
#include "eng/render/TexturedQuad.h"

#include "eng/render/Texture2D.h"

namespace eng {

void regionTexels(const Rect& region, bool rotated, Vec2 (&texels)[4]) {
    const float left = region.origin.x, top = region.origin.y;
    if (rotated) {
        const float right = left + region.size.height, bottom = top + region.size.width;
        // The upright picture's bottom-left corner lies at the stored top-left: a rotated 30 by 50
        // region at (10, 20) covers x 10 to 60 and y 20 to 50, and texels[0] is (10, 20).
        texels[0] = Vec2(left, top);
        texels[1] = Vec2(left, bottom);
        texels[2] = Vec2(right, top);
        texels[3] = Vec2(right, bottom);
    } else {
        const float right = left + region.size.width, bottom = top + region.size.height;
        texels[0] = Vec2(left, bottom);
        texels[1] = Vec2(right, bottom);
        texels[2] = Vec2(left, top);
        texels[3] = Vec2(right, top);
    }
}

void drawTexturedQuad(Renderer& renderer, const Texture2D* texture, const AffineTransform& nodeToWorld,
                      const Vec2 (&corners)[4], const Vec2 (&texels)[4], const Color4B& color, BlendMode blend) {
    const float texW = static_cast<float>(texture->getPixelsWide());
    const float texH = static_cast<float>(texture->getPixelsHigh());
    if (texW <= 0 || texH <= 0) return;
    Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = nodeToWorld.apply(corners[i]);
        vertices[i].color = color;
        vertices[i].texCoord = Vec2(texels[i].x / texW, texels[i].y / texH);
    }
    // The two triangles share the diagonal from corner 1 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(texture, vertices, 4, kIndices, 6, blend);
}

}  // namespace eng
