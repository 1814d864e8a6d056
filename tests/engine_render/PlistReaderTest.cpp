/*
 * Checks the property list reader at three levels: text to a tree of values, files found through
 * the search paths, and the small brace strings that hold points, sizes and rectangles. The tree
 * readers return a map and report success through a flag, so both are checked; a failure gives an
 * empty map. The brace strings arrive from the tree as ordinary text and are turned into geometry
 * by separate parsers, which return false for text they refuse.
 */
#include <gtest/gtest.h>

#include "eng/assets/FileUtils.h"
#include "eng/assets/PlistReader.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"
#include "support/CaseNames.h"

namespace {

using eng::Value;

TEST(PlistReader, ReadsEveryValueKind) {
    // The flag starts at the opposite of the expected result, so the check also proves that the
    // reader sets it.
    bool ok = false;
    eng::ValueMap root = eng::readPlistText(R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>name</key><string>fruit</string>
  <key>count</key><integer>-42</integer>
  <key>speed</key><real>1.5</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><string>two</string><dict/></array>
  <key>nested</key><dict><key>inner</key><string>{1,2}</string></dict>
</dict></plist>)",
                                            "inline", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(root["name"].asString(), "fruit");
    EXPECT_EQ(root["count"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(root["count"].asInt(), -42);
    EXPECT_DOUBLE_EQ(root["speed"].asDouble(), 1.5);
    EXPECT_TRUE(root["on"].asBool());
    EXPECT_EQ(root["off"].getType(), Value::Type::BOOLEAN);
    EXPECT_FALSE(root["off"].asBool());
    ASSERT_EQ(root["list"].asValueVector().size(), 3u);
    EXPECT_EQ(root["list"].asValueVector()[1].asString(), "two");
    // An empty dict element still counts as an array item and keeps its map type.
    EXPECT_EQ(root["list"].asValueVector()[2].getType(), Value::Type::MAP);
    EXPECT_EQ(root["nested"].asValueMap().at("inner").asString(), "{1,2}");
}

struct BadPlist {
    const char* name;
    const char* text;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter by name in its
// messages.
void PrintTo(const BadPlist& c, std::ostream* os) {
    *os << c.name;
}

class PlistRejects : public ::testing::TestWithParam<BadPlist> {};

TEST_P(PlistRejects, MalformedTextFailsWithOneLogLine) {
    eng::LogBook::getInstance().clear();
    bool ok = true;
    eng::ValueMap root = eng::readPlistText(GetParam().text, "bad.plist", &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(root.empty());
    // One entry in the whole log, and that entry naming the source passed to the reader: a fault
    // must be reported once, not again by each enclosing element.
    ASSERT_EQ(eng::LogBook::getInstance().entries().size(), 1u);
    EXPECT_EQ(faultsMentioning("bad.plist"), 1);
}

// Each text breaks one rule. Truncated loses its closing tags after a complete pair, so what was
// already read must be dropped too, and BadInteger starts with valid digits, so 12 must not be
// taken from "12x".
INSTANTIATE_TEST_SUITE_P(
    Cases, PlistRejects,
    ::testing::Values(BadPlist{"Truncated", "<plist><dict><key>a</key><string>x</string>"},
                      BadPlist{"NotXml", "frames = {}"},
                      BadPlist{"RootIsArray", "<plist><array/></plist>"},
                      BadPlist{"ValueWithoutKey", "<plist><dict><string>x</string></dict></plist>"},
                      BadPlist{"KeyWithoutValue", "<plist><dict><key>a</key></dict></plist>"},
                      BadPlist{"BadInteger", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>"},
                      BadPlist{"UnknownElement", "<plist><dict><key>a</key><colour/></dict></plist>"}),
    [](const ::testing::TestParamInfo<BadPlist>& info) { return std::string(info.param.name); });

TEST(PlistReader, RefusesTreesNestedTooDeeply) {
    // Each opened array is closed again, so the text is well formed at any number of levels and
    // only its depth can make it fail.
    auto nested = [](int levels) {
        std::string text = "<plist><dict><key>a</key>";
        for (int i = 0; i < levels; ++i) text += "<array>";
        for (int i = 0; i < levels; ++i) text += "</array>";
        return text + "</dict></plist>";
    };
    bool ok = false;
    eng::readPlistText(nested(10), "shallow", &ok);
    EXPECT_TRUE(ok);
    // The flag is true from the shallow tree, so the reader must clear it. At 100000 levels, a
    // reader that called itself for each one without a limit could run out of stack.
    eng::readPlistText(nested(100000), "deep", &ok);
    EXPECT_FALSE(ok);
}

TEST(PlistReader, MalformedAndMissingFilesFail) {
    eng::FileUtils::getInstance().setSearchPaths({std::string(MELONADE_TEST_DATA) + "/render/"});
    bool ok = true;
    EXPECT_TRUE(eng::readPlistFile("malformed.plist", &ok).empty());
    EXPECT_FALSE(ok);
    // Set back to true before the next call, or the false left by the malformed file would hide a
    // reader that never touches it.
    ok = true;
    EXPECT_TRUE(eng::readPlistFile("absent.plist", &ok).empty());
    EXPECT_FALSE(ok);
    ok = false;
    EXPECT_FALSE(eng::readPlistFile("atlas.plist", &ok).empty());
    EXPECT_TRUE(ok);
}

struct GeometryCase {
    const char* text;
    bool valid;
    eng::Rect rect;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << (c.valid ? "reads " : "refuses ") << '"' << c.text << '"';
}

class PlistRectStrings : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PlistRectStrings, ParseOrRefuse) {
    // No case expects this value, so a refused string can be seen to leave the rectangle as it
    // was.
    eng::Rect r(-1, -1, -1, -1);
    ASSERT_EQ(eng::parsePlistRect(GetParam().text, &r), GetParam().valid) << GetParam().text;
    if (GetParam().valid) {
        EXPECT_EQ(r.origin, GetParam().rect.origin);
        EXPECT_EQ(r.size, GetParam().rect.size);
    } else {
        EXPECT_EQ(r.origin, eng::Vec2(-1, -1));  // untouched on failure
    }
}

// Spaces are accepted around braces, commas and numbers, and so are fractions and negative
// numbers. A missing number, text after the last brace, an empty string and a flat list of four
// numbers are refused.
INSTANTIATE_TEST_SUITE_P(Strings, PlistRectStrings,
                         ::testing::Values(GeometryCase{"{{2,2},{96,90}}", true, eng::Rect(2, 2, 96, 90)},
                                           GeometryCase{" { { 1.5 , -2 } , { 3 , 4 } } ", true, eng::Rect(1.5f, -2, 3, 4)},
                                           GeometryCase{"{{2,2},{96}}", false, {}},
                                           GeometryCase{"{{2,2},{96,90}}x", false, {}},
                                           GeometryCase{"", false, {}},
                                           GeometryCase{"{2,2,96,90}", false, {}}),
                         PrintedCaseName());

TEST(PlistReader, PointAndSizeStrings) {
    eng::Vec2 p;
    EXPECT_TRUE(eng::parsePlistPoint("{-10,10}", &p));
    EXPECT_EQ(p, eng::Vec2(-10, 10));
    EXPECT_FALSE(eng::parsePlistPoint("{1}", &p));
    eng::Size s;
    EXPECT_TRUE(eng::parsePlistSize("{60,40}", &s));
    EXPECT_EQ(s, eng::Size(60, 40));
    // The numbers alone are not enough: the braces are required.
    EXPECT_FALSE(eng::parsePlistSize("60,40", &s));
}

}  // namespace
