// The save decoder: any bytes on disk must decode or be refused, never crash. The bytes are also
// read as a save's text, which random bytes rarely reach through the zlib layer.
#include "FuzzSupport.h"
#include "eng/base/Value.h"
#include "data/SaveFile.h"

namespace {

void readText(const std::string& text) {
    eng::ValueMap values;
    if (saveValuesFromText(text, values)) {
        saveTextFromValues(values);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const SaveDecodeResult decoded = decodeSaveBytes(KoBuffer(data, data + size));
    if (decoded.ok) {
        readText(decoded.text);
    }
    readText(fuzz::text(data, size));
    return 0;
}
