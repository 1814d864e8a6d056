// Prints, for each resource set above 1x, the least frame height in pixels at which the game takes
// it, as JSON: the page reads it to fetch the one pack the game will open, without a rule of its own.
#include <cstdio>

#include "app/ResourceDensity.h"
#include "app/ScreenAdaptation.h"

int main() {
    // Far above any screen: the densest set is taken well before.
    constexpr int kTallestFrame = 100000;
    int taken = 1;
    std::printf("{");
    for (int height = 1; height <= kTallestFrame; ++height) {
        // The frame's pixels per design point, as the view computes them for a fixed design height.
        const int density = resourceDensityFor(static_cast<float>(height) / ScreenAdaptation::kDesignHeight);
        for (; taken < density; ++taken) std::printf("%s\"%d\": %d", taken > 1 ? ", " : "", taken + 1, height);
    }
    std::printf("}\n");
    return 0;
}
