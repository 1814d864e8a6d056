#pragma once

#include "eng/math/Math.h"

namespace eng {
class Node;
}

// Texts and badges kept whole inside the visible area, whatever the screen's shape.
namespace textfit {

// Points kept free between a text and the visible area's side edges.
constexpr float kScreenMargin = 8.0f;

// The node's scale, at most `scale`, at which its content is no wider than `width`.
float scaleToFit(const eng::Node* node, float scale, float width);

// The x nearest to `x` at which a node `width` wide lies inside [left, right] with the margin.
float xInside(float x, float width, float left, float right);

// Scales the node (at most `scale`) to fit the visible width and moves it across, keeping its
// height, until it lies wholly inside the visible area.
void fitOnScreen(eng::Node* node, float scale, const eng::Vec2& origin, const eng::Size& visible);

}  // namespace textfit
