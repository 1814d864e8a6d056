// Skeleton JSON, at the two scales the game loads skeletons with.
#include "FuzzSupport.h"
#include "eng/skeleton/SkeletonData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text = fuzz::text(data, size);
    for (const float scale : {1.0f, 0.5f}) {
        std::string error;
        const auto skeleton = eng::parseSkeletonJson(text, scale, &error);
        if (skeleton) {
            skeleton->findAnimation("stand");
            skeleton->findSkin("1");
        }
    }
    return 0;
}
