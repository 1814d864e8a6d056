// Skeleton atlases.
#include "FuzzSupport.h"
#include "eng/skeleton/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string error;
    const auto atlas = eng::parseAtlas(fuzz::text(data, size), "warrior", &error);
    // Input that fails to parse yields no atlas, so the lookup runs only after a successful parse.
    if (atlas) {
        atlas->find("body");
    }
    return 0;
}
