#include "app/ResourceDensity.h"

#include <algorithm>
#include <cmath>

#include "eng/assets/FileUtils.h"

namespace {
constexpr int kDensestSet = 4;
// The most a text is grown on top of the screen's scale (the score's pulse), and the most any text
// may be magnified.
constexpr float kLargestTextScale = 1.2f;
constexpr float kMostMagnification = 1.5f;
// Float noise must not tip a screen of exactly one pixel per point over to the next set.
constexpr float kSlack = 0.001f;
}  // namespace

int resourceDensityFor(float pixelsPerPoint) {
    if (!(pixelsPerPoint > 0)) return 1;
    const float wanted = std::ceil(pixelsPerPoint * kLargestTextScale / kMostMagnification - kSlack);
    return std::clamp(static_cast<int>(wanted), 1, kDensestSet);
}

void useResourceDensity(float pixelsPerPoint) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setDensityFolders({{2, "2x/"}, {3, "3x/"}, {4, "4x/"}});
    files.setDensity(resourceDensityFor(pixelsPerPoint));
}
