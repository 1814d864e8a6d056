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
        {"{\"t\":1,\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}", "not valid JSON"},
    };
    for (const auto& [line, what] : cases) {
        const auto r = parseInputScript("{\"t\":0.5,\"key\":\"back\"}\n" + line + "\n", "in.jsonl");
        ASSERT_FALSE(r.ok()) << line;
        EXPECT_EQ(r.error.rfind("in.jsonl:2: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(what), std::string::npos) << r.error;
        EXPECT_TRUE(r.events.empty());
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
