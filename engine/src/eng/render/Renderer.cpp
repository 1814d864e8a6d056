#include "eng/render/Renderer.h"

namespace eng {

AffineTransform FrameMapping::toOutput(int width, int height) const {
    if (frameSize.width <= 0 || frameSize.height <= 0) {
        return AffineTransform{1, 0, 0, -1, 0, static_cast<float>(height)};
    }
    // The output may have more pixels than the frame.
    const float sx = width / frameSize.width, sy = height / frameSize.height;
    const AffineTransform& m = worldToFrame;
    return AffineTransform{m.a * sx, m.b * sy, m.c * sx, m.d * sy, m.tx * sx, m.ty * sy};
}

}  // namespace eng
