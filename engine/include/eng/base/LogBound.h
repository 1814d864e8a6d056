#pragma once

#include <cstddef>
#include <string>

namespace eng {

// No line of the log is longer than this; the rest is cut, with a mark saying how much.
constexpr std::size_t kMaxLogLineLength = 1000;

// The line cut to kMaxLogLineLength bytes (never inside a UTF-8 character) and marked
// " [... N more bytes cut]"; shorter lines come back as they are.
std::string boundedLogLine(std::string line);

// The text with every byte a terminal would not show as text escaped: control characters as \n,
// \t, \r or \xNN, bytes that are not valid UTF-8 as \xNN; valid UTF-8 stays as it is. A line
// then stays one line, whatever a file put into it.
std::string printableLogText(const std::string& text);

// Counts a line repeated line after line instead of keeping it again and again.
class LogRepeats {
public:
    // True when `line` is the same as the line before it: it is then only counted.
    bool isRepeat(const std::string& line);
    // How often the last line has been repeated since it was first logged.
    unsigned count() const { return _count; }
    // The line standing for the repeats: "[the line above repeated N more times]".
    std::string countLine() const;
    void reset();

private:
    std::string _last;
    bool _any = false;
    unsigned _count = 0;
};

}  // namespace eng
