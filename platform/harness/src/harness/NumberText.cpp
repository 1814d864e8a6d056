/*
 * Parses decimal integers and real numbers strictly: the text must match the accepted shape from
 * end to end before the C library converts it. The check is needed because strtoll and strtod also
 * take leading blanks and a plus sign, and stop quietly at trailing text; strtod even takes "inf"
 * and hexadecimal.
 */
#include "harness/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace harness {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Advances past a run of digits; false when there is none.
bool skipDigits(const std::string& text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at > start;
}

bool isDecimalInteger(const std::string& text) {
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    return skipDigits(text, at) && at == text.size();
}

bool isDecimalNumber(const std::string& text) {
    std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
    const bool whole = skipDigits(text, at);
    bool fraction = false;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = skipDigits(text, at);
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, "." and "-" do not.
    if (!whole && !fraction) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        if (!skipDigits(text, at)) return false;
    }
    return at == text.size();
}

}  // namespace

std::optional<long long> parseDecimalInteger(const std::string& text) {
    if (!isDecimalInteger(text)) return std::nullopt;
    // The library sets errno on a range error but does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0) return std::nullopt;
    return value;
}

std::optional<double> parseDecimalNumber(const std::string& text) {
    if (!isDecimalNumber(text)) return std::nullopt;
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    // Refuses numbers outside a double's range, such as 1e400.
    if (errno != 0 || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace harness
