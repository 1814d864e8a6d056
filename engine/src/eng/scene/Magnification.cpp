#include "eng/scene/Magnification.h"

#include <algorithm>
#include <cmath>

#include "eng/app/Director.h"
#include "eng/scene/Node.h"

namespace eng {

float drawnMagnification(const Node& node) {
    const AffineTransform t = node.getNodeToWorldTransform();
    const float world = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
    const GLView* view = Director::getInstance().getOpenGLView();
    return world * (view ? view->getScaleY() : 1.0f);
}

}  // namespace eng
