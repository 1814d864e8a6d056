/*
 * Checks that the log stays bounded: an overlong line is cut and marked, and a run of equal lines
 * is stored as one line and a count. The fixture's sink collects what the log book passes on, so
 * tests can compare that with the stored lines. The log book is a singleton, so it is emptied
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/base/Log.h"

namespace {

class LogBoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogBook::getInstance().setEcho(false);
        eng::LogBook::getInstance().clear();
        eng::LogBook::getInstance().setSink([this](const std::string& line) { passed.push_back(line); });
    }
    void TearDown() override {
        // The sink captures the fixture, which is destroyed soon after this call, so it has to be
        // dropped here.
        eng::LogBook::getInstance().setSink(nullptr);
        eng::LogBook::getInstance().clear();
    }
    static const std::vector<std::string>& kept() { return eng::LogBook::getInstance().lines(); }
    std::vector<std::string> passed;  // what stderr and the sink saw
};

// A 10 MB name logged at every attack grew the process by gigabytes.
TEST_F(LogBoundTest, ALongLineIsCutWithAMark) {
    const std::string name(10 * 1000 * 1000, 'n');
    eng::log("no region %s in the atlas", name.c_str());
    ASSERT_EQ(kept().size(), 1u);
    const std::string& line = kept()[0];
    EXPECT_LT(line.size(), eng::kMaxLogLineLength + 40);
    EXPECT_EQ(line.rfind("no region nnn", 0), 0u);
    // The fixed text around the name has 23 bytes, 10 before it and 13 after, hence the 23 in the
    // number of bytes cut.
    EXPECT_NE(line.find(" [... " + std::to_string(name.size() + 23 - eng::kMaxLogLineLength) + " more bytes cut]"),
              std::string::npos)
        << line.substr(eng::kMaxLogLineLength - 10);
    EXPECT_EQ(passed, kept());
}

TEST_F(LogBoundTest, ACutNeverSplitsACharacter) {
    // Two-byte characters, so the limit falls inside one.
    std::string text = "x";
    // With an even limit, the leading x puts the first byte of a character at the last allowed
    // position, limit - 1, and its second byte just past the limit.
    for (std::size_t i = 0; i < eng::kMaxLogLineLength; ++i) text += "\xC3\xBC";
    const std::string cut = eng::boundedLogLine(text);
    EXPECT_EQ(cut.substr(0, eng::kMaxLogLineLength - 1), text.substr(0, eng::kMaxLogLineLength - 1));
    EXPECT_EQ(cut[eng::kMaxLogLineLength - 1], ' ') << "the lone first byte of a character is left out";
    EXPECT_EQ(eng::boundedLogLine("short"), "short");
}

TEST_F(LogBoundTest, ARepeatedLineIsCountedNotKeptAgain) {
    for (int i = 0; i < 5000; ++i) eng::log("attack: no region body");
    // The stored lines show the count while the run is still going on: 5000 calls make one line
    // plus 4999 repeats.
    EXPECT_EQ(kept(), (std::vector<std::string>{"attack: no region body",
                                                "[the line above repeated 4999 more times]"}));
    EXPECT_EQ(passed, (std::vector<std::string>{"attack: no region body"})) << "the count waits for the run's end";
    eng::log("game over");
    eng::log("attack: no region body");
    eng::log("attack: no region body");
    eng::log("game over");
    const std::vector<std::string> expected = {"attack: no region body", "[the line above repeated 4999 more times]",
                                               "game over", "attack: no region body",
                                               "[the line above repeated 1 more time]", "game over"};
    EXPECT_EQ(kept(), expected);
    EXPECT_EQ(passed, expected);
}

TEST_F(LogBoundTest, ANewListenerSeesTheNextLineEvenWhenItRepeats) {
    eng::log("refused");
    std::vector<std::string> seen;
    eng::LogBook::getInstance().setSink([&seen](const std::string& line) { seen.push_back(line); });
    // Setting a sink must end the run, or this line would only be counted and the new listener
    // would get nothing.
    eng::log("refused");
    EXPECT_EQ(seen, (std::vector<std::string>{"refused"}));
}

}  // namespace
