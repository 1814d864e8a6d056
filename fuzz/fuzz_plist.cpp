// Sprite-frame plists: the XML reader and the atlas geometry strings of every frame.
#include "FuzzSupport.h"
#include "eng/assets/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    bool ok = false;
    const eng::ValueMap root = eng::readPlistText(fuzz::text(data, size), "fuzz.plist", &ok);
    const auto frames = root.find("frames");
    // The end check must precede the type check, which dereferences the iterator. Only a map may
    // go on to asValueMap.
    if (!ok || frames == root.end() || frames->second.getType() != eng::Value::Type::MAP) {
        return 0;
    }
    for (const auto& frame : frames->second.asValueMap()) {
        // One malformed frame is skipped, and the others are still tried.
        if (frame.second.getType() != eng::Value::Type::MAP) {
            continue;
        }
        // Each field goes through all three geometry parsers whatever its key, so they also meet
        // text meant for another shape.
        for (const auto& field : frame.second.asValueMap()) {
            const std::string value = field.second.asString();
            eng::Rect rect;
            eng::Vec2 point;
            eng::Size extent;
            eng::parsePlistRect(value, &rect);
            eng::parsePlistPoint(value, &point);
            eng::parsePlistSize(value, &extent);
        }
    }
    return 0;
}
