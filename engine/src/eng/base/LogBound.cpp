/*
 * Makes log text bounded, printable and free of repeats. boundedLogLine limits the length,
 * printableLogText escapes what a terminal can't show as text, and LogRepeats remembers the last
 * line so that a run of equal lines can be told as one line and a count.
 */
#include "eng/base/LogBound.h"

namespace eng {

std::string boundedLogLine(std::string line) {
    if (line.size() <= kMaxLogLineLength) return line;
    std::size_t keep = kMaxLogLineLength;
    // Back up over UTF-8 continuation bytes, so the kept part stays valid text.
    while (keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    // keep may be below the limit by now: if the limit falls on the third byte of a 3-byte
    // character, keep drops by 2 and those bytes count as cut.
    const std::size_t cut = line.size() - keep;
    line.resize(keep);
    // The note comes on top of the limit, so a cut line can end up longer than kMaxLogLineLength.
    return line + " [... " + std::to_string(cut) + " more bytes cut]";
}

namespace {
// The length of the valid UTF-8 character of two or more bytes at `at`; 0 when there is none.
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 followed by less than 90 would be overlong too; F4 followed by more than 8F would
        // pass U+10FFFF, the last code point.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first, so a lead byte that ends the text is turned down before its
    // second byte is read.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    return length;
}
}  // namespace

std::string printableLogText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // An invalid byte gets length 0 and is escaped alone below; the scan resumes at the very
        // next byte.
        if (const std::size_t length = c >= 0x80 ? utf8Length(text, i) : 0) {
            out.append(text, i, length);
            i += length;
            continue;
        }
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            // The two halves of the byte give the digits: 0x1B becomes \x1b.
            static const char* const kDigits = "0123456789abcdef";
            out += "\\x";
            out += kDigits[c >> 4];
            out += kDigits[c & 0xF];
        }
        ++i;
    }
    return out;
}

bool LogRepeats::isRepeat(const std::string& line) {
    // _any marks that a line was seen; without it an empty first line would match the cleared
    // _last.
    if (_any && line == _last) {
        ++_count;
        return true;
    }
    _last = line;
    _any = true;
    _count = 0;
    return false;
}

// The first showing isn't counted: a line seen three times reads "repeated 2 more times".
std::string LogRepeats::countLine() const {
    return "[the line above repeated " + std::to_string(_count) + (_count == 1 ? " more time]" : " more times]");
}

void LogRepeats::reset() {
    _last.clear();
    _any = false;
    _count = 0;
}

}  // namespace eng
