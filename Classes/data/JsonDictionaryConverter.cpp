/*
 * Walks a parsed JSON tree and rebuilds it as engine dictionaries and arrays, or as a flat value
 * map. parseMemberToDic and parseMemberToArray call each other for nested containers and leave
 * scalars to scalarBox. The two targets treat wide integers differently: boxes keep the low 32
 * bits, while the value map clamps. No state is kept between calls, and the caller supplies the
 * container to fill.
 */
#include "data/JsonDictionaryConverter.h"

#include <cstdint>

namespace {

// jsoncpp keeps 64-bit integers; the game's are 32-bit, so only the low 32 bits are taken
// (asInt() would throw on a wider number).
int32_t lowBits(const Json::Value& v) {
    // Going through uint32_t makes the cut a plain modulo 2^32: 4294967297 gives 1 and 3000000000
    // gives -1294967296.
    if (v.type() == Json::uintValue) return static_cast<int32_t>(static_cast<uint32_t>(v.asLargestUInt()));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v.asLargestInt())));
}

// The box for a scalar member; null for null members and containers.
eng::Ref* scalarBox(const Json::Value& v) {
    switch (v.type()) {
    case Json::intValue:
    case Json::uintValue:
        return eng::Integer::create(lowBits(v));
    case Json::realValue:
        // Narrowing to float loses digits above 2^24: 16777217.0 is stored as 16777216.
        return eng::Float::create(static_cast<float>(v.asDouble()));
    case Json::stringValue:
        return eng::String::create(v.asString());
    case Json::booleanValue:
        return eng::Bool::create(v.asBool());
    default:
        return nullptr;
    }
}

// A stored number out of the 32-bit range is held at the nearest end of it, never wrapped: a
// best score of 5e9 stays the highest there is, not a negative one.
int32_t clampedInt32(const Json::Value& v) {
    // Unsigned values need their own branch, because asLargestInt() throws on one above INT64_MAX.
    if (v.type() == Json::uintValue) {
        const uint64_t u = v.asLargestUInt();
        return u > static_cast<uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(u);
    }
    const int64_t i = v.asLargestInt();
    return i > INT32_MAX ? INT32_MAX : i < INT32_MIN ? INT32_MIN : static_cast<int32_t>(i);
}

}  // namespace

int32_t JsonDictionaryConverter::clampToInt32(double value) {
    // Only NaN differs from itself. It has to be caught first, as both range tests below are false
    // for it and converting it to an integer is undefined.
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    // Only values strictly inside the range get here, so the cast is defined; it drops the
    // fraction towards zero, -2.7 giving -2.
    return static_cast<int32_t>(value);
}

void JsonDictionaryConverter::parseJsonToDic(eng::Dictionary* dictionary, Json::Value value) {
    // Clearing comes first, so a value that is not an object leaves the dictionary empty.
    // parseMemberToDic on its own adds to what is there.
    dictionary->removeAllObjects();
    parseMemberToDic(dictionary, std::move(value));
}

void JsonDictionaryConverter::parseMemberToDic(eng::Dictionary* dictionary, Json::Value value) {
    if (!value.isObject()) return;
    for (const std::string& name : value.getMemberNames()) {
        const Json::Value& member = value[name];
        if (member.isArray()) {
            eng::Array* array = eng::Array::create();
            // The child is attached before it is filled, which relies on the parent holding this
            // same object and not a copy.
            dictionary->setObject(array, name);
            parseMemberToArray(array, member);
        } else if (member.isObject()) {
            eng::Dictionary* child = eng::Dictionary::create();
            dictionary->setObject(child, name);
            parseMemberToDic(child, member);
        } else if (eng::Ref* box = scalarBox(member)) {
            dictionary->setObject(box, name);
        }
    }
}

void JsonDictionaryConverter::parseMemberToArray(eng::Array* array, Json::Value value) {
    if (!value.isArray()) return;
    // Nulls are skipped, so later elements move down: [1, null, 2] gives two entries, with 2 at
    // index 1.
    for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
        const Json::Value& element = value[i];
        if (element.isArray()) {
            eng::Array* child = eng::Array::create();
            array->addObject(child);
            parseMemberToArray(child, element);
        } else if (element.isObject()) {
            eng::Dictionary* child = eng::Dictionary::create();
            array->addObject(child);
            parseMemberToDic(child, element);
        } else if (eng::Ref* box = scalarBox(element)) {
            array->addObject(box);
        }
    }
}

// Adds to the map without clearing it: a scalar replaces an entry of the same name, while a
// skipped member leaves an older entry standing.
void JsonDictionaryConverter::parseMemberToValueMap(eng::ValueMap& valueMap, Json::Value value) {
    if (!value.isObject()) return;
    for (const std::string& name : value.getMemberNames()) {
        const Json::Value& member = value[name];
        switch (member.type()) {
        case Json::intValue:
        case Json::uintValue:
            valueMap[name] = eng::Value(static_cast<int>(clampedInt32(member)));
            break;
        case Json::realValue:
            valueMap[name] = eng::Value(member.asDouble());
            break;
        case Json::stringValue:
            valueMap[name] = eng::Value(member.asString());
            break;
        case Json::booleanValue:
            valueMap[name] = eng::Value(member.asBool());
            break;
        default:
            break;
        }
    }
}
