#pragma once

namespace eng {

// Frame steps and durations are floats; sums of 1/60 s steps land a hair either side of a round
// duration. A deadline counts as reached within this margin, far below one frame.
constexpr double kTimeTolerance = 1e-5;

}  // namespace eng
