#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "eng/math/Math.h"

namespace eng {

// One glyph of a bitmap font: where it sits in its page picture and how it advances the pen (in the
// font's own pixels as parsed; in points once loaded through the cache).
struct BMFontGlyph {
    Rect rect;  // pixels in the page picture, origin top left, at every density
    float xOffset = 0;
    float yOffset = 0;  // from the top of the line down to the glyph's top
    float xAdvance = 0;
    int page = 0;
};

// An AngelCode text font descriptor. Page files are resolved against the folder of the .fnt file.
struct BMFont {
    float density = 1;  // page pixels per point
    float lineHeight = 0;
    float base = 0;
    std::vector<std::string> pages;  // page id -> picture path
    std::map<unsigned, BMFontGlyph> glyphs;
    std::map<std::pair<unsigned, unsigned>, float> kernings;

    const BMFontGlyph* glyph(unsigned codePoint) const;
    float kerning(unsigned first, unsigned second) const;
};

// Parses descriptor text. On failure returns nothing and fills `error` with the reason.
std::optional<BMFont> parseBMFont(const std::string& text, const std::string& folder, std::string* error);

// Loaded descriptors by the file found for a path (its density set chosen by FileUtils), their
// metrics turned into points; a path that failed once is not read again (and logs only once).
class BMFontCache {
public:
    static BMFontCache& getInstance();
    std::shared_ptr<const BMFont> load(const std::string& fntFile);
    void clear() { _fonts.clear(); }

private:
    BMFontCache() = default;
    std::map<std::string, std::shared_ptr<const BMFont>> _fonts;  // null entry: failed
};

}  // namespace eng
