#include "eng/base/LogBound.h"

namespace eng {

std::string boundedLogLine(std::string line) {
    if (line.size() <= kMaxLogLineLength) return line;
    std::size_t keep = kMaxLogLineLength;
    // Back up over UTF-8 continuation bytes, so the kept part stays valid text.
    while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    const std::size_t cut = line.size() - keep;
    line.resize(keep);
    return line + " [... " + std::to_string(cut) + " more bytes cut]";
}

bool LogRepeats::isRepeat(const std::string& line) {
    if (_any && line == _last) {
        ++_count;
        return true;
    }
    _last = line;
    _any = true;
    _count = 0;
    return false;
}

std::string LogRepeats::countLine() const {
    return "[the line above repeated " + std::to_string(_count) + (_count == 1 ? " more time]" : " more times]");
}

void LogRepeats::reset() {
    _last.clear();
    _any = false;
    _count = 0;
}

}  // namespace eng
