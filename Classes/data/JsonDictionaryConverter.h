#pragma once

#include <cstdint>

#include <json/json.h>

#include "eng/base/Containers.h"
#include "eng/base/Value.h"

// Copies parsed JSON into the engine's containers. Nulls add nothing; integers become integer
// boxes, reals single-precision float boxes.
class JsonDictionaryConverter {
public:
    static void parseJsonToDic(eng::Dictionary* dictionary, Json::Value value);
    static void parseMemberToDic(eng::Dictionary* dictionary, Json::Value value);
    static void parseMemberToArray(eng::Array* array, Json::Value value);
    // Scalars only (integers clamped to 32 bits, reals as doubles, strings, booleans); nulls,
    // arrays and objects skipped.
    static void parseMemberToValueMap(eng::ValueMap& valueMap, Json::Value value);
    // A number as a 32-bit integer, held at the nearest end of the range when outside it; NaN is 0.
    static int32_t clampToInt32(double value);
};
