#pragma once

#include "eng/math/Math.h"

namespace eng {
class Node;
}

// Texts and badges kept whole inside the visible area, whatever the screen's shape.
namespace textfit {

// Points kept free between a text and the visible area's side edges.
constexpr float kScreenMargin = 8.0f;

// A phone's status bar, notch and rounded corners take up to about this share of the screen's
// height at the top (24 dp of a 700 dp phone, a notch of 44 pt of 844 pt); the HUD keeps clear
// of it at the top edge and at the top corners.
constexpr float kSafeMarginShare = 0.035f;
// The HUD is drawn over flying fruit and effects (3), with the menus.
constexpr int kHudZOrder = 4;

// The safe margin in points for a visible area of that size.
float safeMargin(const eng::Size& visible);

// Moves the node down and across, as little as it must, until its box keeps the safe margin
// from the top and side edges of the visible area.
void keepInSafeArea(eng::Node* node, const eng::Vec2& origin, const eng::Size& visible);

// The node's scale, at most `scale`, at which its content is no wider than `width`.
float scaleToFit(const eng::Node* node, float scale, float width);

// The x nearest to `x` at which a node `width` wide lies inside [left, right] with the margin.
float xInside(float x, float width, float left, float right);

}  // namespace textfit
