/*
 * Searches a node tree depth first; plain nodes never match, even with the right tag, but their
 * children are still searched.
 */
#include "eng/ui/Helper.h"

#include "eng/ui/Widget.h"

namespace eng {
namespace ui {

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    if (!root) return nullptr;
    if (auto* widget = dynamic_cast<Widget*>(root); widget && widget->getTag() == tag) return widget;
    for (Node* child : root->getChildren())
        if (Widget* found = seekWidgetByTag(child, tag)) return found;
    return nullptr;
}

}  // namespace ui
}  // namespace eng
