// The save decoder: any bytes on disk must decode or be refused, never crash.
#include "FuzzSupport.h"
#include "eng/base/Value.h"
#include "data/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const SaveDecodeResult decoded = decodeSaveBytes(KoBuffer(data, data + size));
    if (decoded.ok) {
        eng::ValueMap values;
        if (saveValuesFromText(decoded.text, values)) {
            saveTextFromValues(values);
        }
    }
    return 0;
}
