// --script files: one JSON event a line, times in order and within a day.
#include "FuzzSupport.h"
#include "harness/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    harness::parseInputScript(fuzz::text(data, size), "fuzz.jsonl");
    return 0;
}
