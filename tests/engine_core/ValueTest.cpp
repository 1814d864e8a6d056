/*
 * Checks the value type, the reference-counted containers and the log book of the engine's base
 * layer. A table of scalar values runs through one parameterised test that reads each value back
 * as the other kinds, and separate tests cover large unsigned numbers and deep copies. The
 * container test follows one string's reference count as an array and a dictionary take it and let
 * it go. The log tests share one process-wide book through a fixture, which must put the book's
 * settings back because later tests see the same object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "eng/base/Containers.h"
#include "eng/base/Log.h"
#include "eng/base/Value.h"

namespace {

// One row of the conversion table: a value, the kind it must report, and the result expected from
// each getter.
struct Conversion {
    const char* name;
    eng::Value value;
    eng::Value::Type type;
    int asInt;
    float asFloat;
    bool asBool;
    std::string asString;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages, not
// its raw bytes.
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << c.name;
}

class ValueConversions : public ::testing::TestWithParam<Conversion> {};

TEST_P(ValueConversions, ConvertBetweenScalarKinds) {
    const Conversion& c = GetParam();
    EXPECT_EQ(c.value.getType(), c.type);
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

using T = eng::Value::Type;
// Fractions are cut, so 1.5f reads as 1 and the string "42.5" as 42. Strings follow their own rule
// for booleans: "false" and "0" are false, while "abc" is true although its number is 0. A value
// with no kind reads as zero, false and empty text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ValueConversions,
    ::testing::Values(Conversion{"None", eng::Value(), T::NONE, 0, 0, false, ""},
                      Conversion{"Byte", eng::Value(static_cast<unsigned char>(200)), T::BYTE, 200, 200, true, "200"},
                      Conversion{"Int", eng::Value(-7), T::INTEGER, -7, -7, true, "-7"},
                      Conversion{"Float", eng::Value(1.5f), T::FLOAT, 1, 1.5f, true, "1.5"},
                      Conversion{"Double", eng::Value(2.25), T::DOUBLE, 2, 2.25f, true, "2.25"},
                      Conversion{"True", eng::Value(true), T::BOOLEAN, 1, 1, true, "true"},
                      Conversion{"ZeroInt", eng::Value(0), T::INTEGER, 0, 0, false, "0"},
                      Conversion{"NumericString", eng::Value("42.5"), T::STRING, 42, 42.5f, true, "42.5"},
                      Conversion{"FalseString", eng::Value("false"), T::STRING, 0, 0, false, "false"},
                      Conversion{"ZeroString", eng::Value(std::string("0")), T::STRING, 0, 0, false, "0"},
                      Conversion{"WordString", eng::Value("abc"), T::STRING, 0, 0, true, "abc"}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return info.param.name; });

// Each kind's place in the array is its expected code, from 0 for NONE to 9 for INT_KEY_MAP, so
// reordering the enum fails here.
TEST(Value, KindsKeepTheirNumericCodes) {
    const T kinds[] = {T::NONE,    T::BYTE,   T::INTEGER, T::FLOAT, T::DOUBLE,
                       T::BOOLEAN, T::STRING, T::VECTOR,  T::MAP,   T::INT_KEY_MAP};
    for (int code = 0; code < static_cast<int>(std::size(kinds)); ++code) {
        EXPECT_EQ(static_cast<int>(kinds[code]), code);
    }
}

// 3000000000 is above the largest 32-bit signed integer, 2147483647, so storing it as a plain int
// would turn it negative. A small unsigned such as 12 must still report INTEGER.
TEST(Value, LargeUnsignedDoesNotWrap) {
    const eng::Value big(3000000000u);
    EXPECT_EQ(big.asUnsignedInt(), 3000000000u);
    EXPECT_DOUBLE_EQ(big.asDouble(), 3000000000.0);
    EXPECT_EQ(eng::Value(12u).getType(), T::INTEGER);
}

TEST(Value, ContainersCopyDeeplyAndCompareByContent) {
    eng::ValueMap map{{"scores", eng::Value(eng::ValueVector{eng::Value(1), eng::Value(2)})}, {"name", eng::Value("cat")}};
    eng::Value original(map);
    eng::Value copy = original;
    EXPECT_EQ(copy, original);
    // The value must hold its own copy: changing the source map afterwards leaves "cat" in place.
    map["name"] = eng::Value("dog");
    EXPECT_EQ(original.asValueMap().at("name").asString(), "cat");
    // Moving hands over the contents and leaves the source as a null value, which the next check
    // reads on purpose.
    eng::Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());
    EXPECT_EQ(moved.asValueMap().at("scores").asValueVector().size(), 2u);
    EXPECT_NE(moved, eng::Value(eng::ValueMap{}));
    // Asking for a container from a value of another kind gives an empty one, so callers can
    // iterate without checking the kind first.
    EXPECT_TRUE(eng::Value(5).asValueMap().empty());
    EXPECT_TRUE(eng::Value("x").asValueVector().empty());
    eng::Value intKeys(eng::ValueMapIntKey{{3, eng::Value(true)}});
    EXPECT_TRUE(intKeys.asIntKeyMap().at(3).asBool());
}

TEST(Containers, ArrayAndDictionaryRetainWhatTheyHold) {
    eng::RefPtr<eng::Array> array(eng::Array::create());
    eng::RefPtr<eng::String> word(eng::String::create("melon"));
    // Counts are compared with this baseline, so the test does not depend on how many references
    // creation itself leaves.
    const unsigned before = word->getReferenceCount();
    array->addObject(word.get());
    EXPECT_EQ(word->getReferenceCount(), before + 1);
    EXPECT_TRUE(array->containsObject(word.get()));
    EXPECT_TRUE(array->removeObject(word.get()));
    // A second removal finds nothing and returns false. The count below shows that it released
    // nothing either.
    EXPECT_FALSE(array->removeObject(word.get()));
    EXPECT_EQ(word->getReferenceCount(), before);

    eng::RefPtr<eng::Dictionary> dict(eng::Dictionary::create());
    dict->setObject(word.get(), "b");
    dict->setObject(eng::Integer::create(1), "a");
    // The keys come back sorted, although "b" was stored before "a".
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(static_cast<eng::String*>(dict->objectForKey("b"))->getString(), "melon");
    EXPECT_EQ(dict->objectForKey("zzz"), nullptr);
    dict->removeObjectForKey("b");
    EXPECT_EQ(word->getReferenceCount(), before);
}

// Every case starts from an empty, silent book whose lines are also forwarded to `sunk`.
class Log : public ::testing::Test {
protected:
    void SetUp() override {
        book.setEcho(false);
        book.clear();
        // The sink captures this fixture, while the book outlives it. TearDown must therefore
        // detach the sink, or a later log line would write into a destroyed vector.
        book.setSink([this](const eng::LogEntry& entry) { sunk.push_back(entry.line()); });
    }
    void TearDown() override {
        book.setSink(nullptr);
        // One test raises the level, and the book would carry that into the next test.
        book.setKeepLevel(eng::LogLevel::Debug);
        book.clear();
    }
    std::vector<std::string> kept() const {
        std::vector<std::string> lines;
        for (const eng::LogEntry& entry : book.entries()) lines.push_back(entry.line());
        return lines;
    }
    eng::LogBook& book = eng::LogBook::getInstance();
    std::vector<std::string> sunk;
};

TEST_F(Log, FormatsKeepsAndForwardsLines) {
    eng::logDebug("parabola duration=%.2f, count=%d", 1.5, 3);
    eng::logInfo("ranking [%s]", "board");
    eng::logWarning("%d line(s) skipped", 2);
    // One assert gives two error lines, first the message and then the place, so four calls
    // produce five entries.
    eng::logAssert("bad thing", "Game.cpp", "update", 12);
    const std::vector<std::string> expected{"[debug] parabola duration=1.50, count=3", "[info] ranking [board]",
                                            "[warning] 2 line(s) skipped", "[error] Assert failed: bad thing",
                                            "[error] Game.cpp function:update line:12"};
    EXPECT_EQ(kept(), expected);
    EXPECT_EQ(sunk, expected);
    EXPECT_FALSE(book.entries()[1].isFault());
    EXPECT_TRUE(book.entries()[2].isFault());
}

TEST_F(Log, LinesBelowTheKeptLevelAreDroppedWhole) {
    // The level applies when a line arrives. Debug lines logged now reach neither the entries nor
    // the sink, and lowering the level later does not bring them back.
    book.setKeepLevel(eng::LogLevel::Info);
    eng::logDebug("parabola duration=%.2f", 1.5);
    book.append(eng::LogLevel::Debug, "appended");
    eng::logInfo("ranking");
    book.setKeepLevel(eng::LogLevel::Debug);
    eng::logDebug("after");
    const std::vector<std::string> expected{"[info] ranking", "[debug] after"};
    EXPECT_EQ(kept(), expected);
    EXPECT_EQ(sunk, expected);
}

TEST_F(Log, TheAssertMacroNamesItsOwnPlaceAndPassesTheCondition) {
    EXPECT_TRUE(ENG_ASSERT(1 + 1 == 2, "arithmetic"));
    EXPECT_TRUE(book.entries().empty());
    // The assert must stay on the very next line, because its reported line number is compared
    // with this one. Put nothing between the two.
    const int line = __LINE__ + 1;
    EXPECT_FALSE(ENG_ASSERT(book.entries().size() == 7, "seven lines"));
    ASSERT_EQ(book.entries().size(), 2u);
    EXPECT_EQ(book.entries()[0].line(), "[error] Assert failed: seven lines");
    // TestBody is the method GoogleTest generates around a test's code. The path must match what
    // the compiler was given for this source.
    EXPECT_EQ(book.entries()[1].text, "tests/engine_core/ValueTest.cpp function:TestBody line:" + std::to_string(line));
}

}  // namespace
