/*
 * Draws score distributions as SVG text. scoreHistogramSvg stacks one panel per mode; each panel
 * bins its scores with Histogram::of, scales the bars to its own tallest bin and labels the axis
 * from the same bins. Bar heights therefore can't be compared between panels, only the printed
 * counts can.
 */
#include "harness/ScoreHistogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace harness {

namespace {

constexpr unsigned kBins = 20;
// In SVG units. The plot is 640 - 50 - 20 = 570 wide, so each of the 20 bars gets a slot of 28.5.
constexpr double kWidth = 640, kPanelHeight = 220, kTop = 40, kLeft = 50, kRight = 20, kBarArea = 150;
const char* const kModeColour[3] = {"#d9534f", "#f0ad4e", "#5cb85c"};

// Six significant digits without trailing zeros: 28.5 stays 28.5, while 1234567 becomes
// 1.23457e+06.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Quotes pass through unchanged, so the result suits element text but not attribute values.
std::string escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string panel(const ModeSummary& mode, double top) {
    std::vector<double> scores;
    for (const GameRecord& g : mode.games) {
        scores.push_back(g.score);
    }
    const Histogram h = Histogram::of(scores, kBins);
    const unsigned tallest = h.counts.empty() ? 0 : *std::max_element(h.counts.begin(), h.counts.end());
    const double plotWidth = kWidth - kLeft - kRight;
    const double barWidth = plotWidth / kBins;
    // The baseline lies 180 below the panel's top, which leaves 40 of the 220 for the axis labels.
    const double base = top + 30 + kBarArea;
    const Distribution d = mode.scores();
    std::string svg;
    svg += "<text x=\"" + number(kLeft) + "\" y=\"" + number(top + 18) + "\" class=\"h\">" +
           escape(gameModeName(mode.mode)) + ": " + std::to_string(mode.games.size()) + " games, median " +
           number(d.median) + ", quartiles " + number(d.q1) + " to " + number(d.q3) + "</text>\n";
    for (std::size_t i = 0; i < h.counts.size(); ++i) {
        // A mode without games has only zero counts, and the test avoids dividing by that zero.
        // With a tallest bin of 12, a count of 3 gives 150 * 3 / 12 = 37.5.
        const double height = tallest ? kBarArea * h.counts[i] / tallest : 0;
        svg += "<rect x=\"" + number(kLeft + barWidth * i + 1) + "\" y=\"" + number(base - height) + "\" width=\"" +
               number(barWidth - 2) + "\" height=\"" + number(height) + "\" fill=\"" + kModeColour[mode.mode % 3] +
               "\"><title>" + number(h.low + h.binWidth * i) + " to " + number(h.low + h.binWidth * (i + 1)) + ": " +
               std::to_string(h.counts[i]) + "</title></rect>\n";
    }
    svg += "<line x1=\"" + number(kLeft) + "\" y1=\"" + number(base) + "\" x2=\"" + number(kWidth - kRight) +
           "\" y2=\"" + number(base) + "\" stroke=\"#333\"/>\n";
    svg += "<text x=\"" + number(kLeft) + "\" y=\"" + number(base + 16) + "\">" + number(h.low) + "</text>\n";
    svg += "<text x=\"" + number(kWidth - kRight) + "\" y=\"" + number(base + 16) + "\" text-anchor=\"end\">" +
           number(h.low + h.binWidth * kBins) + "</text>\n";
    svg += "<text x=\"" + number(kLeft - 6) + "\" y=\"" + number(base - kBarArea + 10) + "\" text-anchor=\"end\">" +
           std::to_string(tallest) + "</text>\n";
    svg += "<text x=\"" + number(kLeft + plotWidth / 2) + "\" y=\"" + number(base + 16) +
           "\" text-anchor=\"middle\">score</text>\n";
    return svg;
}

}  // namespace

// Makes at least one bin even when bins is 0. Empty input gives zero counts with low 0 and width
// 1.
Histogram Histogram::of(const std::vector<double>& values, unsigned bins) {
    Histogram h;
    h.counts.assign(std::max(bins, 1u), 0);
    if (values.empty()) {
        return h;
    }
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    h.low = *lo;
    // All equal: one-point-wide bins starting at that value.
    h.binWidth = *hi > *lo ? (*hi - *lo) / h.counts.size() : 1;
    for (const double v : values) {
        // For values from 0 to 100 in 20 bins the width is 5, so 37 falls in bin 7. The maximum
        // gives 100 / 5 = 20, one past the end, and the clamp puts it in bin 19.
        const auto bin = static_cast<std::size_t>(std::floor((v - h.low) / h.binWidth));
        ++h.counts[std::min(bin, h.counts.size() - 1)];
    }
    return h;
}

std::string scoreHistogramSvg(const std::vector<ModeSummary>& modes, const std::string& title) {
    // Three modes give 40 + 220 * 3 + 10 = 710.
    const double height = kTop + kPanelHeight * modes.size() + 10;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kWidth) + "\" height=\"" +
                      number(height) + "\" viewBox=\"0 0 " + number(kWidth) + " " + number(height) + "\">\n";
    svg += "<style>text{font-family:DejaVu Sans,sans-serif;font-size:12px;fill:#222}.h{font-size:14px}"
           ".t{font-size:16px;font-weight:bold}</style>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fffdf6\"/>\n";
    svg += "<text x=\"" + number(kLeft) + "\" y=\"26\" class=\"t\">" + escape(title) + "</text>\n";
    for (std::size_t i = 0; i < modes.size(); ++i) {
        svg += panel(modes[i], kTop + kPanelHeight * i);
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace harness
