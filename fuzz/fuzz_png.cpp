// Pictures: the PNG header check, then the decoder for what passes it.
#include <vector>

#include "FuzzSupport.h"
#include "eng/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // Small enough that a picture passing the check decodes within the fuzzer's memory limit.
    eng::Texture2D::setMaxPictureSide(1024);
    if (const eng::Texture2D* picture =
            eng::Texture2D::createWithPngData(std::vector<unsigned char>(data, data + size), "fuzz.png")) {
        picture->decode();
    }
    fuzz::drainPool();
    return 0;
}
