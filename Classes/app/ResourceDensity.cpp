#include "app/ResourceDensity.h"

#include <algorithm>
#include <cmath>

#include "eng/assets/FileUtils.h"

namespace {
constexpr int kDensestSet = 3;
}  // namespace

int resourceDensityFor(float pixelsPerPoint) {
    if (!(pixelsPerPoint > 0)) return 1;
    return std::clamp(static_cast<int>(std::lround(pixelsPerPoint)), 1, kDensestSet);
}

void useResourceDensity(float pixelsPerPoint) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setDensityFolders({{2, "2x/"}, {3, "3x/"}});
    files.setDensity(resourceDensityFor(pixelsPerPoint));
}
