#pragma once

#include <string>
#include <vector>

#include "harness/SimulationStats.h"

namespace harness {

// Scores counted into equal-width bins covering [min, max].
struct Histogram {
    double low = 0;
    double binWidth = 1;
    std::vector<unsigned> counts;
    static Histogram of(const std::vector<double>& values, unsigned bins);
};

// One bar chart of the scores per mode, stacked vertically, as a standalone SVG document.
std::string scoreHistogramSvg(const std::vector<ModeSummary>& modes, const std::string& title);

}  // namespace harness
