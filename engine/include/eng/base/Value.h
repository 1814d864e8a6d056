/*
 * Holds one value whose kind is chosen at run time, from nothing through numbers and text to lists
 * and maps of further values, so one Value can be the root of a whole tree. The type tag says
 * which storage counts: small scalars share a union, while text and containers have members of
 * their own.
 */
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// Declared ahead because the aliases name containers of Value, and Value in turn holds those
// containers.
class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A variant value: the kinds keep their numeric codes (none 0 ... integer-keyed map 9).
class Value {
public:
    enum class Type { NONE = 0, BYTE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    Value();
    explicit Value(unsigned char v);
    Value(int v);
    Value(unsigned v);
    Value(float v);
    Value(double v);
    Value(bool v);
    // Without this overload a string literal would become a bool, since a pointer converts to bool
    // in preference to std::string.
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(ValueMapIntKey v);
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Conversions between the scalar kinds; strings parse as numbers and "true"/"false".
    int asInt() const;
    unsigned asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // Empty containers for a value of another kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

private:
    void reset();
    void copyFrom(const Value& o);

    Type _type = Type::NONE;
    union {
        unsigned char byteVal;
        int intVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
    } _field{};
    std::string _string;
    // Behind pointers, since Value is still incomplete here and cannot portably contain maps of
    // itself. A unique_ptr cannot be copied, hence the hand-written copy operations.
    std::unique_ptr<ValueVector> _vector;
    std::unique_ptr<ValueMap> _map;
    std::unique_ptr<ValueMapIntKey> _intKeyMap;
};

}  // namespace eng
