/*
 * Checks how JSON text becomes engine containers and how path lookups read them back. The reader
 * is one shared instance, so the fixture empties it around each test. Most reader tests load a
 * file into the CONFIG_TYPE_BASE slot, query it by slash-separated paths, and tell a miss from a
 * hit by the default they pass in; captured log lines show the failures. The converter tests at
 * the end need no reader: they parse literals and call the static conversion functions directly.
 */
#include <json/json.h>

#include <cmath>
#include <fstream>

#include "support/DataTestSupport.h"
#include "data/JsonConfReader.h"
#include "data/JsonDictionaryConverter.h"

namespace {

class ConfReaderTest : public testing::Test {
protected:
    // Clearing first guards against trees left by code that ran earlier in the process, and
    // clearing again in TearDown keeps this test's tree from the next one.
    void SetUp() override { reader()->removeAllConfig(); }
    void TearDown() override { reader()->removeAllConfig(); }
    static JsonConfReader* reader() { return JsonConfReader::getInstance(); }
    // Each load goes to the same slot, so a second load within a test acts on the tree of the
    // first. The replacement and broken-file tests depend on that.
    static void load(const char* fixture) { reader()->readConfigToDictionary(testData(fixture), CONFIG_TYPE_BASE); }
};

// Defaults that differ from every value the table expects to find, so getting one back means the
// lookup missed.
constexpr int kNoInt = -12345;
constexpr float kNoFloat = -1.5f;

// One path, asked for both as an integer and as a float. A value counts only when the flag before
// it is true; otherwise its 0 is filler and the default is expected.
struct KindCase {
    const char* path;
    bool isInt;  // found by getIntegerData
    int intValue;
    bool isFloat;  // found by getFloatData
    float floatValue;
};

// No lookup converts between number kinds. The spelling in the file decides, 60 against 60.0, so
// rewriting a number in kinds.json changes which getter finds it.
TEST_F(ConfReaderTest, LookupsAreStrictAboutKinds) {
    load("config/kinds.json");
    const KindCase cases[] = {
        {"gameControl/fFps", true, 60, false, 0},          // integer 60 is no float
        {"gameControl/fReal", false, 0, true, 60.0f},      // real 60.0 is no integer
        {"gameControl/fExponent", false, 0, true, 100.0f}, // an exponent makes a real
        {"gameControl/uCount", true, 3, false, 0},
        {"gameControl/nested/deep/v", false, 0, true, 1.5f},
        {"gameControl/fFps/extra", false, 0, false, 0},    // one key deeper than the tree
        {"gameControl", false, 0, false, 0},               // names an object
        {"gameControl/nested", false, 0, false, 0},
        {"gameControl/gone", false, 0, false, 0},          // null members are not stored
        {"gameControl/missing", false, 0, false, 0},
        {"gameControl/name", false, 0, false, 0},
        {"gameControl/list", false, 0, false, 0},
        {"/gameControl/fFps", false, 0, false, 0},         // leading separator: empty first key
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.path);
        // Declared inside the loop so that each row counts only its own warnings.
        LogCapture log;
        const int i = reader()->getIntegerData(CONFIG_TYPE_BASE, c.path, "/", kNoInt);
        eng::logInfo("--");  // two identical lines in a row would be counted as one
        const float f = reader()->getFloatData(CONFIG_TYPE_BASE, c.path, "/", kNoFloat);
        EXPECT_EQ(i, c.isInt ? c.intValue : kNoInt);
        EXPECT_FLOAT_EQ(f, c.isFloat ? c.floatValue : kNoFloat);
        // The whole text is compared, so the two escaped bytes must match the logged ones exactly.
        // The space after them also ends the hex escape, which would otherwise swallow the c of
        // "check".
        const std::string failure = std::string("get parameter [") + c.path + "] failed\xA3\xAC check config please!";
        const auto failures = std::count_if(log.entries().begin(), log.entries().end(), [&](const eng::LogEntry& e) {
            return e.level == eng::LogLevel::Warning && e.text == failure;
        });
        // Each miss logs one warning. The integer fFps is found once and missed once, giving 0 + 1
        // = 1; gameControl/name is missed by both getters, giving 2.
        EXPECT_EQ(failures, static_cast<int>(!c.isInt) + static_cast<int>(!c.isFloat));
    }
}

// The defaults are picked so that a wrong conversion shows. uCount holds 3, which a truth test
// would turn into true, so false must come back; the object gameControl must give back the true
// passed in.
TEST_F(ConfReaderTest, StringAndBoolLookups) {
    load("config/kinds.json");
    EXPECT_EQ(reader()->getStringData(CONFIG_TYPE_BASE, "gameControl/name", "/", "none"), "melon");
    EXPECT_EQ(reader()->getStringData(CONFIG_TYPE_BASE, "gameControl/on", "/", "none"), "none");
    EXPECT_TRUE(reader()->getBoolData(CONFIG_TYPE_BASE, "gameControl/on", "/", false));
    EXPECT_FALSE(reader()->getBoolData(CONFIG_TYPE_BASE, "gameControl/uCount", "/", false));
    EXPECT_TRUE(reader()->getBoolData(CONFIG_TYPE_BASE, "gameControl", "/", true));
}

TEST_F(ConfReaderTest, WideIntegersKeepTheirLow32Bits) {
    load("config/kinds.json");
    // All 32 bits set read as -1 in a signed int, which is what 4294967295 becomes.
    EXPECT_EQ(reader()->getIntegerData(CONFIG_TYPE_BASE, "wide/unsignedMax", "/", 0), -1);
    // This is what remains of 5000000000, for example, once 4294967296 (2 to the power 32) is
    // taken off.
    EXPECT_EQ(reader()->getIntegerData(CONFIG_TYPE_BASE, "wide/huge", "/", 0), 705032704);
    EXPECT_EQ(reader()->getIntegerData(CONFIG_TYPE_BASE, "wide/negative", "/", 0), -7);
}

// A text with n separators gives n + 1 keys, empty ones included, but an empty text gives none.
// The pattern is matched as a whole, so a single colon does not split by "::".
TEST_F(ConfReaderTest, SplitFollowsTheSeparators) {
    struct SplitCase {
        const char* text;
        const char* pattern;
        std::vector<std::string> keys;
    };
    const SplitCase cases[] = {
        {"a/b/c", "/", {"a", "b", "c"}},
        {"/a", "/", {"", "a"}},
        {"a//b", "/", {"a", "", "b"}},
        {"a/", "/", {"a", ""}},
        {"", "/", {}},
        {"single", "/", {"single"}},
        {"a::b::", "::", {"a", "b", ""}},
        {"a:b", "::", {"a:b"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " by " + c.pattern);
        EXPECT_EQ(reader()->split(c.text, c.pattern), c.keys);
    }
}

TEST_F(ConfReaderTest, ASecondFileOfTheSameTypeReplacesTheFirst) {
    load("config/first.json");
    // This extra reference keeps the old tree alive past the second load. Its count can then still
    // be read, and its address cannot be reused by the new tree.
    eng::RefPtr<eng::Dictionary> first(reader()->getDictionaryByType(CONFIG_TYPE_BASE));
    ASSERT_TRUE(first);
    // The count includes the test's own reference, so only the change matters: if it is 2 here, it
    // must be 1 after the second load.
    const unsigned heldByReader = first->getReferenceCount();
    load("config/second.json");
    EXPECT_NE(reader()->getDictionaryByType(CONFIG_TYPE_BASE), first.get());
    EXPECT_EQ(first->getReferenceCount(), heldByReader - 1) << "the reader must let go of the old tree";
    EXPECT_FLOAT_EQ(reader()->getFloatData(CONFIG_TYPE_BASE, "gameControl/fFps", "/", 0), 30.0f);
    // A key found only in the first file must be gone, because trees are replaced whole and not
    // merged.
    EXPECT_EQ(reader()->getIntegerData(CONFIG_TYPE_BASE, "gameControl/onlyFirst", "/", kNoInt), kNoInt);
}

TEST_F(ConfReaderTest, ABrokenFileKeepsThePreviousTreeAndIsNamed) {
    const std::string deep = freshWritableDir() + "deep.json";
    // Deeper than the JSON parser's stack limit, which it reports by throwing.
    std::ofstream(deep) << "{\"gameControl\": " << std::string(5000, '[') << std::string(5000, ']') << "}";
    // Covers two ways to fail, a file the parser rejects and one on which it throws. Both must end
    // in the same pair of faults.
    for (const std::string& path : {testData("config/broken.json"), deep}) {
        SCOPED_TRACE(path);
        // Reloaded for each bad file, so that there is a tree to survive it; the 60 checked below
        // comes from here.
        load("config/first.json");
        LogCapture log;
        // Called directly because these paths are already complete, while load would pass them
        // through testData again.
        reader()->readConfigToDictionary(path, CONFIG_TYPE_BASE);
        EXPECT_TRUE(log.containsFault("config file analyse error:"));
        EXPECT_TRUE(log.containsFault("config file [" + path + "] is not valid JSON, not used"));
        EXPECT_FLOAT_EQ(reader()->getFloatData(CONFIG_TYPE_BASE, "gameControl/fFps", "/", 0), 60.0f);
    }
}

TEST_F(ConfReaderTest, AMissingFileLeavesNoTreeAndEveryLookupTheDefault) {
    LogCapture log;
    const std::string path = testData("config/no_such_file.json");
    reader()->readConfigToDictionary(path, CONFIG_TYPE_BASE);
    EXPECT_TRUE(log.containsFault("config file read error: 0,[" + path + "]"));
    // SetUp emptied the reader, so this shows that a failed read stores nothing, not that it
    // removes an earlier tree.
    EXPECT_EQ(reader()->getDictionaryByType(CONFIG_TYPE_BASE), nullptr);
    EXPECT_EQ(reader()->getIntegerData(CONFIG_TYPE_BASE, "gameControl/uCount", "/", 9), 9);
    EXPECT_TRUE(log.containsFault("found dictionary for 0 failed!"));
}

TEST(JsonDictionaryConverterTest, ArraysSkipNullsAndNestContainers) {
    Json::Value list;
    ASSERT_TRUE(Json::Reader().parse(R"([1, null, "two", [2.5], {"k": 4}])", list));
    eng::RefPtr<eng::Array> array(eng::Array::create());
    JsonDictionaryConverter::parseMemberToArray(array.get(), list);
    // Five elements go in and four come out. The null takes no slot, so later ones move down:
    // "two" is at index 2 in the JSON and at index 1 here.
    ASSERT_EQ(array->count(), 4u);
    auto* one = dynamic_cast<eng::Integer*>(array->objectAtIndex(0));
    auto* two = dynamic_cast<eng::String*>(array->objectAtIndex(1));
    auto* inner = dynamic_cast<eng::Array*>(array->objectAtIndex(2));
    auto* object = dynamic_cast<eng::Dictionary*>(array->objectAtIndex(3));
    // A cast to the wrong class gives null, so this checks all four types and also guards the
    // dereferences below.
    ASSERT_TRUE(one && two && inner && object);
    EXPECT_EQ(one->getValue(), 1);
    EXPECT_EQ(two->getString(), "two");
    ASSERT_EQ(inner->count(), 1u);
    EXPECT_FLOAT_EQ(dynamic_cast<eng::Float*>(inner->objectAtIndex(0))->getValue(), 2.5f);
    EXPECT_EQ(dynamic_cast<eng::Integer*>(object->objectForKey("k"))->getValue(), 4);
}

TEST(JsonDictionaryConverterTest, ParseJsonToDicStartsFromAnEmptyDictionary) {
    Json::Value value;
    ASSERT_TRUE(Json::Reader().parse(R"({"b": 2, "c": null})", value));
    eng::RefPtr<eng::Dictionary> dict(eng::Dictionary::create());
    // Put in beforehand to show that the conversion drops old entries; c is absent from the result
    // because its value is null.
    dict->setObject(eng::Integer::create(1), "a");
    JsonDictionaryConverter::parseJsonToDic(dict.get(), value);
    EXPECT_EQ(dict->allKeys(), std::vector<std::string>{"b"});
}

TEST(JsonDictionaryConverterTest, ValueMapTakesScalarsOnly) {
    Json::Value value;
    ASSERT_TRUE(Json::Reader().parse(
        R"({"i": -3, "u": 4000000000, "d": 0.5, "s": "x", "b": false, "n": null, "a": [1], "o": {"x": 1}})", value));
    eng::ValueMap map;
    // The key already holds an integer, so the STRING check below proves that an existing entry is
    // overwritten.
    map["s"] = eng::Value(7);
    JsonDictionaryConverter::parseMemberToValueMap(map, value);
    EXPECT_EQ(map.size(), 5u);
    EXPECT_EQ(map["i"].getType(), eng::Value::Type::INTEGER);
    EXPECT_EQ(map["i"].asInt(), -3);
    // 4000000000 is above 2147483647, the largest signed 32-bit int, yet the entry must stay an
    // INTEGER and not turn into a DOUBLE.
    EXPECT_EQ(map["u"].getType(), eng::Value::Type::INTEGER);
    EXPECT_EQ(map["d"].getType(), eng::Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(map["d"].asDouble(), 0.5);
    EXPECT_EQ(map["s"].getType(), eng::Value::Type::STRING);
    EXPECT_EQ(map["b"].getType(), eng::Value::Type::BOOLEAN);
    EXPECT_EQ(map.count("n") + map.count("a") + map.count("o"), 0u);
}

}  // namespace
