#pragma once

namespace eng {

// Forgets every asset read so far (pictures, sprite frames, skeletons, fonts, particle files), so
// that the next use reads it afresh from the current search paths.
void clearAssetCaches();

}  // namespace eng
