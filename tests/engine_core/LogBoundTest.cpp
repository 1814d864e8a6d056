/*
 * Checks the bounds the engine's log puts on its lines: the cut of an overlong line, the escaping
 * of unprintable bytes and the folding of repeats into a count. The log book is one shared
 * instance, so the fixture empties it before and after a test and installs a sink that copies what
 * is passed on. Tests compare that copy with the entries the book kept, as the two differ while a
 * run of equal lines is still open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/base/Log.h"
#include "eng/base/LogBound.h"

namespace {

class LogBoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogBook::getInstance().setEcho(false);
        eng::LogBook::getInstance().clear();
        // The sink captures the fixture, so TearDown must take it out again; a later line would
        // otherwise be written into a destroyed object.
        eng::LogBook::getInstance().setSink([this](const eng::LogEntry& entry) { passed.push_back(entry.line()); });
    }
    void TearDown() override {
        eng::LogBook::getInstance().setSink(nullptr);
        eng::LogBook::getInstance().clear();
    }
    static std::vector<std::string> kept() {
        std::vector<std::string> lines;
        for (const eng::LogEntry& entry : eng::LogBook::getInstance().entries()) lines.push_back(entry.line());
        return lines;
    }
    std::vector<std::string> passed;  // what stderr and the sink saw
};

// A 10 MB name logged at every attack grew the process by gigabytes.
TEST_F(LogBoundTest, ALongLineIsCutWithAMark) {
    const std::string name(10 * 1000 * 1000, 'n');
    eng::logWarning("no region %s in the atlas", name.c_str());
    ASSERT_EQ(kept().size(), 1u);
    const std::string line = eng::LogBook::getInstance().entries()[0].text;
    // The mark takes 6 bytes, at most 8 digits and 16 bytes more, 30 in all, so 40 leaves room for
    // it and still rules out an uncut line.
    EXPECT_LT(line.size(), eng::kMaxLogLineLength + 40);
    EXPECT_EQ(line.rfind("no region nnn", 0), 0u);
    // The fixed words around the name take 23 bytes, 10 before it and 13 after, so the count is
    // the formatted length less the limit.
    EXPECT_NE(line.find(" [... " + std::to_string(name.size() + 23 - eng::kMaxLogLineLength) + " more bytes cut]"),
              std::string::npos)
        << line.substr(eng::kMaxLogLineLength - 10);
    EXPECT_EQ(passed, kept());
}

// Damaged files put raw bytes and line breaks of their own into the lines that name them.
TEST_F(LogBoundTest, UnprintableBytesAreShownEscapedAndTextStaysAsItIs) {
    // The control byte row gives its length, 8, since the string would otherwise end at the NUL.
    // The literal after \x80 is split because b is a hex digit and would join the escape.
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain text and UTF-8", "f\xC3\xBCr [res/a.atlas] \xE2\x82\xAC \xF0\x9F\x8D\x89", "f\xC3\xBCr [res/a.atlas] \xE2\x82\xAC \xF0\x9F\x8D\x89"},
        {"line breaks and tabs", "a\nb\tc\r", "a\\nb\\tc\\r"},
        {"control bytes", std::string("a\x00\x1b[2Jb\x7f", 8), "a\\x00\\x1b[2Jb\\x7f"},
        {"a lone continuation byte", "a\x80" "b", "a\\x80b"},
        {"a cut character at the end", "a\xE2\x82", "a\\xe2\\x82"},
        {"an overlong form", "\xC0\xAF", "\\xc0\\xaf"},
        {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"above the last code point", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::LogBook::getInstance().clear();
        eng::logWarning("%s", c.text.c_str());
        // %s stops at a NUL; the table's own function sees every byte.
        EXPECT_EQ(eng::printableLogText(c.text), c.shown);
        ASSERT_EQ(kept().size(), 1u);
        EXPECT_EQ(kept()[0], "[warning] " + eng::printableLogText(c.text.c_str()));
    }
}

TEST_F(LogBoundTest, ACutNeverSplitsACharacter) {
    // Two-byte characters, so the limit falls inside one.
    std::string text = "x";
    for (std::size_t i = 0; i < eng::kMaxLogLineLength; ++i) text += "\xC3\xBC";
    const std::string cut = eng::boundedLogLine(text);
    // With an even limit of 10, say, x and four characters fill 9 bytes and the tenth is a lone
    // first byte, so 9 bytes stay and the mark begins in its place.
    EXPECT_EQ(cut.substr(0, eng::kMaxLogLineLength - 1), text.substr(0, eng::kMaxLogLineLength - 1));
    EXPECT_EQ(cut[eng::kMaxLogLineLength - 1], ' ') << "the lone first byte of a character is left out";
    EXPECT_EQ(eng::boundedLogLine("short"), "short");
}

TEST_F(LogBoundTest, ARepeatedLineIsCountedNotKeptAgain) {
    for (int i = 0; i < 5000; ++i) eng::logWarning("attack: no region body");
    EXPECT_EQ(kept(), (std::vector<std::string>{"[warning] attack: no region body",
                                                "[warning] [the line above repeated 4999 more times]"}));
    EXPECT_EQ(passed, (std::vector<std::string>{"[warning] attack: no region body"}))
        << "the count waits for the run's end";
    // A different line closes the run, and the count reaches the sink ahead of it. The next run
    // has two lines, which gives 1 and the singular word.
    eng::logInfo("game over");
    eng::logWarning("attack: no region body");
    eng::logWarning("attack: no region body");
    eng::logInfo("game over");
    const std::vector<std::string> expected = {"[warning] attack: no region body",
                                               "[warning] [the line above repeated 4999 more times]",
                                               "[info] game over",
                                               "[warning] attack: no region body",
                                               "[warning] [the line above repeated 1 more time]",
                                               "[info] game over"};
    EXPECT_EQ(kept(), expected);
    EXPECT_EQ(passed, expected);
}

TEST_F(LogBoundTest, ANewListenerSeesTheNextLineEvenWhenItRepeats) {
    eng::logWarning("refused");
    std::vector<std::string> seen;
    // Swapping the sink between two equal lines must break the run for the new listener, which has
    // not seen the line that a count would refer to.
    eng::LogBook::getInstance().setSink([&seen](const eng::LogEntry& entry) { seen.push_back(entry.line()); });
    eng::logWarning("refused");
    EXPECT_EQ(seen, (std::vector<std::string>{"[warning] refused"}));
}

TEST_F(LogBoundTest, TheSameTextAtAnotherLevelIsNoRepeat) {
    eng::logInfo("refused");
    eng::logWarning("refused");
    EXPECT_EQ(kept(), (std::vector<std::string>{"[info] refused", "[warning] refused"}));
}

}  // namespace
