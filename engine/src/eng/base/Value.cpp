/*
 * Implements a variant that holds nothing, a scalar, a string or one of three containers, with
 * _type naming the member in use. Scalars share _field, while containers live on the heap behind
 * unique pointers that copies duplicate and moves hand over. The as... readers don't fail on a
 * kind mismatch: scalars and strings convert into each other, and what can't be converted reads as
 * zero, false or empty. The container readers rely on _type and its pointer agreeing, so code that
 * changes one must change the other.
 */
#include "eng/base/Value.h"

#include <climits>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace eng {

const Value Value::Null;

namespace {
// The container readers return references, so a mismatch needs an empty object that outlives the
// call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const ValueMapIntKey kEmptyIntKeyMap;

// The precision counts significant digits, not decimals: with 7, 0.1f prints as 0.1 and
// 12345678.0f as 1.234568e+07.
std::string formatReal(double v, int precision) {
    std::ostringstream out;
    out << std::setprecision(precision) << v;
    return out.str();
}
}  // namespace

Value::Value() = default;
Value::Value(unsigned char v) : _type(Type::BYTE) { _field.byteVal = v; }
Value::Value(int v) : _type(Type::INTEGER) { _field.intVal = v; }
// There is no unsigned kind: values beyond the int range are kept as doubles so nothing wraps.
Value::Value(unsigned v) {
    // With a 32-bit int, 3000000000 is stored as a double, which holds it exactly, and
    // asUnsignedInt gives the same number back.
    if (v <= static_cast<unsigned>(INT_MAX)) {
        _type = Type::INTEGER;
        _field.intVal = static_cast<int>(v);
    } else {
        _type = Type::DOUBLE;
        _field.doubleVal = v;
    }
}
Value::Value(float v) : _type(Type::FLOAT) { _field.floatVal = v; }
Value::Value(double v) : _type(Type::DOUBLE) { _field.doubleVal = v; }
Value::Value(bool v) : _type(Type::BOOLEAN) { _field.boolVal = v; }
// A null pointer becomes an empty string: the kind is STRING, not NONE.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _string(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::VECTOR), _vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueMapIntKey v) : _type(Type::INT_KEY_MAP), _intKeyMap(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& o) { copyFrom(o); }

Value::Value(Value&& o) noexcept
    : _type(o._type), _field(o._field), _string(std::move(o._string)), _vector(std::move(o._vector)),
      _map(std::move(o._map)), _intKeyMap(std::move(o._intKeyMap)) {
    // Moving empties the pointers but leaves o._type as it was; without the reset, o could still
    // say VECTOR and asValueVector would dereference null.
    o.reset();
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The copy is complete before anything here changes, so o may be an element of this
        // value's own container, and a failed allocation leaves this value as it was.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        _type = o._type;
        _field = o._field;
        _string = std::move(o._string);
        _vector = std::move(o._vector);
        _map = std::move(o._map);
        _intKeyMap = std::move(o._intKeyMap);
        o.reset();
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    _type = Type::NONE;
    _field = {};
    _string.clear();
    _vector.reset();
    _map.reset();
    _intKeyMap.reset();
}

// Copies deeply: containers are duplicated with their nested values, so changing the copy doesn't
// touch the source.
void Value::copyFrom(const Value& o) {
    _type = o._type;
    _field = o._field;
    _string = o._string;
    _vector = o._vector ? std::make_unique<ValueVector>(*o._vector) : nullptr;
    _map = o._map ? std::make_unique<ValueMap>(*o._map) : nullptr;
    _intKeyMap = o._intKeyMap ? std::make_unique<ValueMapIntKey>(*o._intKeyMap) : nullptr;
}

int Value::asInt() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal;
        case Type::INTEGER: return _field.intVal;
        // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
        case Type::FLOAT: return static_cast<int>(_field.floatVal);
        case Type::DOUBLE: return static_cast<int>(_field.doubleVal);
        case Type::BOOLEAN: return _field.boolVal ? 1 : 0;
        // strtol reads the leading number and ignores the rest: "12abc" gives 12, "abc" gives 0.
        case Type::STRING: return static_cast<int>(std::strtol(_string.c_str(), nullptr, 10));
        default: return 0;
    }
}

unsigned Value::asUnsignedInt() const {
    switch (_type) {
        case Type::INTEGER: return static_cast<unsigned>(_field.intVal);
        // The step through long long lets negatives wrap: -1.0f becomes 4294967295 with a 32-bit
        // unsigned. Casting a negative real straight to unsigned is undefined.
        case Type::FLOAT: return static_cast<unsigned>(static_cast<long long>(_field.floatVal));
        case Type::DOUBLE: return static_cast<unsigned>(static_cast<long long>(_field.doubleVal));
        case Type::STRING: return static_cast<unsigned>(std::strtoul(_string.c_str(), nullptr, 10));
        default: return static_cast<unsigned>(asInt());
    }
}

float Value::asFloat() const {
    switch (_type) {
        case Type::FLOAT: return _field.floatVal;
        case Type::DOUBLE: return static_cast<float>(_field.doubleVal);
        case Type::STRING: return std::strtof(_string.c_str(), nullptr);
        // Bytes, ints and bools go through asInt; NONE and the containers come out as 0. An int
        // beyond 24 bits may be rounded: 16777217 reads as 16777216.
        default: return static_cast<float>(asInt());
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::FLOAT: return _field.floatVal;
        case Type::DOUBLE: return _field.doubleVal;
        case Type::STRING: return std::strtod(_string.c_str(), nullptr);
        default: return asInt();
    }
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BYTE: return _field.byteVal != 0;
        case Type::INTEGER: return _field.intVal != 0;
        case Type::FLOAT: return _field.floatVal != 0.0f;
        case Type::DOUBLE: return _field.doubleVal != 0.0;
        case Type::BOOLEAN: return _field.boolVal;
        // Just these three spellings are false; "0.0", "False" and a single space count as true.
        case Type::STRING: return !(_string.empty() || _string == "0" || _string == "false");
        default: return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
        // A byte prints as its number: 65 gives "65", not "A".
        case Type::BYTE: return std::to_string(_field.byteVal);
        case Type::INTEGER: return std::to_string(_field.intVal);
        case Type::FLOAT: return formatReal(_field.floatVal, 7);
        case Type::DOUBLE: return formatReal(_field.doubleVal, 15);
        // asBool reads both words back to the same value.
        case Type::BOOLEAN: return _field.boolVal ? "true" : "false";
        case Type::STRING: return _string;
        default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    // No conversion takes place here: a map, even one keyed by numbers, reads as an empty vector.
    return _type == Type::VECTOR ? *_vector : kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP ? *_map : kEmptyMap;
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_intKeyMap : kEmptyIntKeyMap;
}

bool Value::operator==(const Value& o) const {
    // Kinds must match before contents are compared, so the int 1 and the float 1 are unequal,
    // although both read as 1 through asInt.
    if (_type != o._type) return false;
    switch (_type) {
        case Type::NONE: return true;
        case Type::BYTE: return _field.byteVal == o._field.byteVal;
        case Type::INTEGER: return _field.intVal == o._field.intVal;
        case Type::FLOAT: return _field.floatVal == o._field.floatVal;
        case Type::DOUBLE: return _field.doubleVal == o._field.doubleVal;
        case Type::BOOLEAN: return _field.boolVal == o._field.boolVal;
        case Type::STRING: return _string == o._string;
        // Containers compare by content, which calls this operator again for nested values.
        case Type::VECTOR: return *_vector == *o._vector;
        case Type::MAP: return *_map == *o._map;
        case Type::INT_KEY_MAP: return *_intKeyMap == *o._intKeyMap;
    }
    return false;
}

}  // namespace eng
