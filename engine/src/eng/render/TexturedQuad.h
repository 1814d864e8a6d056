#pragma once

#include "eng/math/Math.h"
#include "eng/render/Renderer.h"

namespace eng {

class Texture2D;

// Quad corners run bottom-left, bottom-right, top-left, top-right.

// The texel corners of a texture region; a rotated region is stored turned 90 degrees clockwise,
// rect.height wide and rect.width high.
void regionTexels(const Rect& region, bool rotated, Vec2 (&texels)[4]);

// Draws the quad through nodeToWorld in one colour, texels divided by the texture's size. A
// texture without pixels draws nothing.
void drawTexturedQuad(Renderer& renderer, const Texture2D* texture, const AffineTransform& nodeToWorld,
                      const Vec2 (&corners)[4], const Vec2 (&texels)[4], const Color4B& color, BlendMode blend);

}  // namespace eng
