/*
 * Feeds JSON Lines text to the script parser and checks the events, header, end time or error that
 * come back. Two tables cover refused input, and one test formats events and parses them again to
 * prove that recording loses nothing. The last test passes parsed events to a player and asks for
 * them by time. A failed parse gives an error that starts with file and line, and no events.
 */
#include <gtest/gtest.h>

#include "harness/InputScript.h"

using harness::ScriptEvent;
using harness::parseInputScript;

namespace {

TEST(InputScript, ReadsTouchesAndKeysInOrder) {
    const auto r = parseInputScript(
        "{\"t\":1.5,\"touch\":\"began\",\"id\":1,\"x\":120,\"y\":300}\n"
        "\n"
        "{\"t\":1.5,\"touch\":\"moved\",\"id\":1,\"x\":130.5,\"y\":310}\n"
        "{\"t\":2,\"touch\":\"ended\",\"id\":1,\"x\":130,\"y\":310}\r\n"
        "{\"t\":2.5,\"touch\":\"cancelled\",\"id\":2,\"x\":0,\"y\":0}\n"
        "{\"t\":9,\"key\":\"back\"}\n",
        "s.jsonl");
    ASSERT_TRUE(r.ok()) << r.error;
    // Six lines give five events: the blank one is skipped, and the \r before a newline does no
    // harm. The first two events share t 1.5, so equal times are in order.
    ASSERT_EQ(r.events.size(), 5u);
    EXPECT_EQ(r.events[0].kind, ScriptEvent::Kind::TOUCH);
    EXPECT_EQ(r.events[0].phase, eng::TouchPhase::BEGAN);
    EXPECT_EQ(r.events[0].position, eng::Vec2(120, 300));
    EXPECT_EQ(r.events[1].phase, eng::TouchPhase::MOVED);
    EXPECT_FLOAT_EQ(r.events[1].position.x, 130.5f);
    EXPECT_EQ(r.events[2].phase, eng::TouchPhase::ENDED);
    EXPECT_EQ(r.events[3].phase, eng::TouchPhase::CANCELLED);
    EXPECT_EQ(r.events[3].id, 2);
    EXPECT_EQ(r.events[4].kind, ScriptEvent::Kind::KEY);
    EXPECT_EQ(r.events[4].key, eng::KeyCode::KEY_BACK);
    EXPECT_DOUBLE_EQ(r.events[4].t, 9.0);
}

TEST(InputScript, ABadLineIsNamedByFileAndLine) {
    // Each pair is a bad line and a text its error must contain. At 60 frames a second 71,582,789
    // s makes 4,294,967,340 frames, more than an unsigned 32-bit count can hold. The last row has
    // balanced brackets, so it is the depth of 5000 that gets it refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"t\":1,\"touch\":\"began\",\"id\":1,\"x\":1", "not valid JSON"},
        {"[1,2]", "object"},
        {"{\"touch\":\"began\",\"id\":1,\"x\":1,\"y\":1}", "\"t\""},
        {"{\"t\":-1,\"key\":\"back\"}", "\"t\""},
        // 71,582,789 s and more overflowed the frame count.
        {"{\"t\":71582789,\"key\":\"back\"}", "from 0 to 86400 seconds"},
        {"{\"t\":86400.5,\"key\":\"back\"}", "from 0 to 86400 seconds"},
        {"{\"t\":1e300,\"key\":\"back\"}", "from 0 to 86400 seconds"},
        {"{\"t\":1,\"touch\":\"tap\",\"id\":1,\"x\":1,\"y\":1}", "tap"},
        {"{\"t\":1,\"touch\":\"began\",\"x\":1,\"y\":1}", "\"id\""},
        {"{\"t\":1,\"touch\":\"began\",\"id\":1,\"x\":\"1\",\"y\":1}", "\"x\""},
        {"{\"t\":1,\"key\":\"home\"}", "\"key\""},
        {"{\"t\":1,\"key\":3}", "\"key\""},
        {"{\"t\":1}", "exactly one"},
        {"{\"t\":1,\"key\":\"back\",\"touch\":\"began\"}", "exactly one"},
        {"{\"t\":1,\"app\":\"sleep\"}", "\"app\""},
        {"{\"seed\":1,\"frameSize\":[480,800]}", "\"t\""},  // a header only on the first line
        {"{\"t\":1,\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}", "not valid JSON"},
    };
    for (const auto& [line, what] : cases) {
        const auto r = parseInputScript("{\"t\":0.5,\"key\":\"back\"}\n" + line + "\n", "in.jsonl");
        ASSERT_FALSE(r.ok()) << line;
        EXPECT_EQ(r.error.rfind("in.jsonl:2: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(what), std::string::npos) << r.error;
        // The event of the good first line is dropped too: a caller gets the whole script or
        // nothing.
        EXPECT_TRUE(r.events.empty());
    }
}

// What --record writes reads back as the same events, to the last bit of every time and point.
TEST(InputScript, RecordedLinesReadBackExactly) {
    ScriptEvent touch;
    // About 17.2333, which has no short decimal form, so it comes back equal only if enough digits
    // are written. The times here rise from this to 20.1, 21 and 30.25, because the parser refuses
    // a step back.
    touch.t = 1034 * (1.0 / 60.0);
    touch.phase = eng::TouchPhase::MOVED;
    touch.id = 1000;
    // x is exactly 37.5, but 799.99 has no exact float, so y is the half that tests the digits.
    touch.position = eng::Vec2(112.5f / 3.0f, 799.99f);
    ScriptEvent key;
    key.t = 20.1;
    key.kind = ScriptEvent::Kind::KEY;
    key.key = eng::KeyCode::KEY_BACK;
    ScriptEvent away;
    away.t = 21;
    away.kind = ScriptEvent::Kind::BACKGROUND;
    harness::RecordHeader header;
    header.seed = -42;
    header.frameSize = eng::Size(1080, 2340);
    // One value each of bool, text and integer. The quotes inside the text must be escaped when
    // written, or the header line would not parse.
    header.settings = {{"IsFirstRun", eng::Value(false)}, {"LeaderboardZen", eng::Value("Cgk\"zen\"")},
                       {"MaxScore", eng::Value(31)}};
    // The order matters: a header is accepted on the first line only, and nothing may follow the
    // end.
    const std::string text = harness::formatRecordHeader(header) + "\n" + harness::formatScriptEvent(touch) + "\n" +
                             harness::formatScriptEvent(key) + "\n" + harness::formatScriptEvent(away) + "\n" +
                             harness::formatScriptEnd(30.25) + "\n";
    const auto r = parseInputScript(text, "rec.jsonl");
    ASSERT_TRUE(r.ok()) << r.error << "\n" << text;
    ASSERT_TRUE(r.header);
    EXPECT_EQ(r.header->seed, -42);
    EXPECT_EQ(r.header->frameSize, eng::Size(1080, 2340));
    ASSERT_EQ(r.header->settings.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.header->settings[i].key, header.settings[i].key);
        EXPECT_EQ(r.header->settings[i].value, header.settings[i].value);
    }
    // The header and end lines do not count as events; they fill header and endTime instead.
    ASSERT_EQ(r.events.size(), 3u);
    // Plain equality on purpose: EXPECT_DOUBLE_EQ would let a difference of a few last bits pass.
    EXPECT_EQ(r.events[0].t, touch.t);
    EXPECT_EQ(r.events[0].phase, touch.phase);
    EXPECT_EQ(r.events[0].id, 1000);
    EXPECT_EQ(r.events[0].position, touch.position);
    EXPECT_EQ(r.events[1].kind, ScriptEvent::Kind::KEY);
    EXPECT_EQ(r.events[1].t, 20.1);
    EXPECT_EQ(r.events[2].kind, ScriptEvent::Kind::BACKGROUND);
    EXPECT_EQ(r.endTime.value_or(0), 30.25);
}

TEST(InputScript, AHeaderOrAnEndOutOfPlaceIsRefused) {
    // The expected text begins with the line number, which the check joins to "rec.jsonl:". An end
    // line obeys the time order as well: 4 after 5 is refused.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"seed\":1.5,\"frameSize\":[480,800]}\n", "1: \"seed\""},
        {"{\"seed\":1,\"frameSize\":[480]}\n", "1: \"frameSize\""},
        {"{\"seed\":1,\"frameSize\":[0,800]}\n", "1: \"frameSize\""},
        {"{\"seed\":1,\"frameSize\":[480,800],\"settings\":{\"MaxScore\":[1]}}\n", "1: setting \"MaxScore\""},
        {"{\"t\":5,\"app\":\"end\"}\n{\"t\":6,\"key\":\"back\"}\n", "2: nothing may follow the end"},
        {"{\"t\":5,\"key\":\"back\"}\n{\"t\":4,\"app\":\"end\"}\n", "2: time goes backwards"},
    };
    for (const auto& [text, what] : cases) {
        const auto r = parseInputScript(text, "rec.jsonl");
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_NE(r.error.find("rec.jsonl:" + what), std::string::npos) << r.error;
        EXPECT_FALSE(r.header);
        EXPECT_FALSE(r.endTime);
    }
}

TEST(InputScript, TimeMustNotGoBackwards) {
    const auto r = parseInputScript("{\"t\":2,\"key\":\"back\"}\n{\"t\":1,\"key\":\"back\"}\n", "x");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find("x:2: time goes backwards"), std::string::npos);
}

TEST(InputScript, MissingFileIsNamed) {
    const auto r = harness::loadInputScript("/nonexistent/in.jsonl");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find("/nonexistent/in.jsonl"), std::string::npos);
}

TEST(ScriptPlayer, HandsOutEachDueEventOnce) {
    const auto r = parseInputScript("{\"t\":0,\"key\":\"back\"}\n{\"t\":1,\"key\":\"back\"}\n"
                                    "{\"t\":1,\"key\":\"back\"}\n{\"t\":3,\"key\":\"back\"}\n",
                                    "x");
    ASSERT_TRUE(r.ok());
    // take() is given the script's time, not a step: if 0.5 and 0.5 added up to 1, the second call
    // would hand out the two events at 1. An event is due when its time is reached, so take(1.0)
    // returns both.
    harness::ScriptPlayer player(r.events);
    EXPECT_DOUBLE_EQ(player.lastTime(), 3.0);
    EXPECT_EQ(player.take(0.5).size(), 1u);
    EXPECT_EQ(player.take(0.5).size(), 0u);
    EXPECT_EQ(player.take(1.0).size(), 2u);
    EXPECT_FALSE(player.finished());
    EXPECT_EQ(player.take(10).size(), 1u);
    EXPECT_TRUE(player.finished());
}

}  // namespace
