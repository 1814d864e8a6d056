#pragma once

namespace eng {

class Node;

// Screen pixels per texture pixel at which the node is drawn: its scale in the world (the larger
// of its two axes, ancestors included) times the view's pixels per design point. Every texture
// counts as one texture pixel per design point.
float drawnMagnification(const Node& node);

}  // namespace eng
