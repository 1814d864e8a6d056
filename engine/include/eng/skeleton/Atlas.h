#pragma once

#include <optional>
#include <string>
#include <vector>

#include "eng/math/Math.h"

namespace eng {

struct AtlasPage {
    std::string file;  // picture path, beside the atlas file
    float width = 0, height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    Rect rect;  // pixels in the page, origin top left; the unrotated size
    bool rotated = false;  // stored turned 90 degrees clockwise (rect.height wide in the page)
};

// A text atlas: pages with their regions.
struct Atlas {
    std::string file;  // where it was read from, for log lines
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    const AtlasRegion* find(const std::string& name) const;
};

// Parses atlas text; page files are resolved against `folder`. Nothing (and `error` filled) on failure.
std::optional<Atlas> parseAtlas(const std::string& text, const std::string& folder, std::string* error);

}  // namespace eng
