#pragma once

namespace eng {
class Node;
namespace ui {

class Widget;

class Helper {
public:
    // The first widget with `tag` in the subtree under `root` (root itself included), depth first.
    static Widget* seekWidgetByTag(Node* root, int tag);
};

}  // namespace ui
}  // namespace eng
