// Particle files: the plist reader and the emitter settings read from it.
#include "FuzzSupport.h"
#include "eng/assets/ParticleConfig.h"
#include "eng/assets/PlistReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    bool ok = false;
    const eng::ValueMap root = eng::readPlistText(fuzz::text(data, size), "fuzz.plist", &ok);
    if (!ok) {
        return 0;
    }
    eng::ParticleConfig config;
    std::string error;
    eng::particleConfigFromValueMap(root, "specially_effect", &config, &error);
    return 0;
}
