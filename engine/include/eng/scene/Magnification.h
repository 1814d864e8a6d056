#pragma once

namespace eng {

class Node;

// Screen pixels per texture pixel at which the node's own texture is drawn, where it is stretched
// most: the view's pixels per point, times the node's largest stretch into the world, over its
// texture pixels per point. A node with no texture of its own (a group) counts the largest
// magnification shown inside it; 0 when nothing in it draws a texture.
float drawnMagnification(const Node& node);

// The largest magnifications among what a scene shows: texts (labels, with their letters) apart
// from pictures (every other textured node), and the density of the pictures' set. Hidden
// subtrees, transparent nodes and nodes wholly outside the visible area do not count.
struct SceneMagnification {
    float text = 0;
    float picture = 0;
    float pictureDensity = 1;
};
SceneMagnification largestMagnifications(const Node& root);

}  // namespace eng
