// Bitmap-font descriptors.
#include "FuzzSupport.h"
#include "eng/assets/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string error;
    const auto font = eng::parseBMFont(fuzz::text(data, size), "fonts", &error);
    // Glyph and kerning lookups need a parsed font, so refused input ends here without them.
    if (font) {
        font->glyph('0');
        font->kerning('A', 'V');
    }
    return 0;
}
