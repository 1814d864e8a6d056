/*
 * Reads a text atlas that lists texture pages and the named regions cut from them, and finds
 * regions by name. parseAtlas goes through the text once, line by line, and a flag tells it
 * whether the next bare line names a page or a region. Regions refer to their page by index, so
 * pages must keep their order once added. A fault ends the parse with an error that carries the
 * number of the line reached.
 */
#include "eng/skeleton/Atlas.h"

#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// "a, b" to two numbers; false when malformed.
bool pair(const std::string& value, float* a, float* b) {
    std::size_t comma = value.find(',');
    if (comma == std::string::npos) return false;
    std::string first = trim(value.substr(0, comma)), second = trim(value.substr(comma + 1));
    if (first.empty() || second.empty()) return false;
    char* end1 = nullptr;
    char* end2 = nullptr;
    *a = std::strtof(first.c_str(), &end1);
    *b = std::strtof(second.c_str(), &end2);
    // Each number must use up its whole text: "1, 2, 3" leaves "2, 3" as the second part, where
    // strtof stops at the comma, so the pair is refused.
    return *end1 == '\0' && *end2 == '\0';
}

}  // namespace

const AtlasRegion* Atlas::find(const std::string& name) const {
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<Atlas> parseAtlas(const std::string& text, const std::string& folder, std::string* error) {
    Atlas atlas;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool expectPage = true;
    // Regions whose size has been read; a region without one is malformed.
    std::vector<bool> sized;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::optional<Atlas>();
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty()) {
            // A blank line ends the page, so the next line without a colon names a new page
            // instead of a region.
            expectPage = true;
            continue;
        }
        bool indented = raw[0] == ' ' || raw[0] == '\t';
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                atlas.pages.push_back({folder + line, 0, 0});
                expectPage = false;
            } else {
                if (atlas.pages.empty()) return fail("region before any page");
                AtlasRegion region;
                region.name = line;
                region.page = static_cast<int>(atlas.pages.size()) - 1;
                atlas.regions.push_back(region);
                sized.push_back(false);
            }
            continue;
        }
        std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        expectPage = false;
        // A property belongs to the last region only if it is indented and that region lies on the
        // current page. Otherwise it describes the page, as an indented "size" does before the
        // page's first region.
        if (!indented || atlas.regions.empty() || atlas.regions.back().page != static_cast<int>(atlas.pages.size()) - 1) {
            if (atlas.pages.empty()) return fail("property before any page");
            if (key == "size" && !pair(value, &atlas.pages.back().width, &atlas.pages.back().height))
                return fail("bad page size");
            continue;
        }
        AtlasRegion& region = atlas.regions.back();
        if (key == "rotate") {
            region.rotated = value == "true" || value == "90";
        } else if (key == "xy") {
            if (!pair(value, &region.rect.origin.x, &region.rect.origin.y)) return fail("bad xy");
        } else if (key == "size") {
            if (!pair(value, &region.rect.size.width, &region.rect.size.height)) return fail("bad size");
            sized.back() = true;
        }
    }
    if (atlas.pages.empty()) return fail("no page");
    // This can only be checked at the end, since a region's properties follow its name.
    for (std::size_t i = 0; i < atlas.regions.size(); ++i) {
        if (!sized[i]) return fail("region \"" + atlas.regions[i].name + "\" has no size");
    }
    return atlas;
}

}  // namespace eng
