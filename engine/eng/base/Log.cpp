#include "eng/base/Log.h"

#include <cstdarg>
#include <cstdio>

#include "eng/base/LogBound.h"

namespace eng {

namespace {
// Run reports only need the recent past; older lines are dropped in halves.
constexpr std::size_t kMaxKeptLines = 20000;
}

LogBook& LogBook::getInstance() {
    static LogBook book;
    return book;
}

void LogBook::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
    _repeats.reset();
}

void LogBook::setSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(_mutex);
    _sink = std::move(sink);
    // A new listener sees the next line even when it repeats the last one.
    _repeats.reset();
}

void LogBook::append(std::string line) {
    line = boundedLogLine(std::move(line));
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string endedRun = _repeats.count() > 0 ? _repeats.countLine() : std::string();
    if (_repeats.isRepeat(line)) {
        // One count line after the line, kept up to date; it is printed when the run ends.
        if (_repeats.count() == 1) {
            keep(_repeats.countLine());
        } else {
            _lines.back() = _repeats.countLine();
        }
        return;
    }
    if (!endedRun.empty()) pass(endedRun);
    pass(line);
    keep(std::move(line));
}

void LogBook::pass(const std::string& line) {
    if (_echo) std::fprintf(stderr, "%s\n", line.c_str());
    if (_sink) _sink(line);
}

void LogBook::keep(std::string line) {
    if (_lines.size() >= kMaxKeptLines) {
        _lines.erase(_lines.begin(), _lines.begin() + static_cast<std::ptrdiff_t>(kMaxKeptLines / 2));
    }
    _lines.push_back(std::move(line));
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        line.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, args);
        line.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    LogBook::getInstance().append(std::move(line));
}

void logAssert(const char* message, const char* file, const char* function, int line) {
    log("Assert failed: %s", message ? message : "");
    log("%s function:%s line:%d", file ? file : "", function ? function : "", line);
}

}  // namespace eng
