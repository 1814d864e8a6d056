// The configuration reader and the tunable-parameter reads on top of it.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "FuzzSupport.h"
#include "data/GameParams.h"
#include "data/JsonConfReader.h"

namespace {

// The process id keeps fuzzers running side by side from overwriting each other's file.
const std::string& configPath() {
    static const std::string path = "/tmp/melonade_fuzz_config_" + std::to_string(getpid()) + ".json";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    // Opening for writing empties the file, so a short input is not followed by the tail of a
    // longer one.
    FILE* file = std::fopen(configPath().c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    // Closing flushes the buffered bytes, which must happen before the reader opens the path.
    std::fclose(file);
    JsonConfReader* reader = JsonConfReader::getInstance();
    reader->removeAllConfig();
    reader->readConfigToDictionary(configPath(), CONFIG_TYPE_BASE);
    readBaseTunables();
    reader->getStringData(CONFIG_TYPE_BASE, "gameControl/name", "/", "");
    // The doubled and trailing separators exercise empty path segments.
    reader->getBoolData(CONFIG_TYPE_BASE, "a//b/", "/", false);
    fuzz::drainPool();
    return 0;
}
