#include "eng/base/Log.h"

#include <cstdarg>
#include <cstdio>

#include "eng/base/LogBound.h"

namespace eng {

namespace {
// Run reports only need the recent past; older lines are dropped in halves.
constexpr std::size_t kMaxKeptLines = 20000;
// Debug lines (one per throw) would drown the rest of stderr; they stay in the book.
constexpr LogLevel kEchoLevel = LogLevel::Info;

std::string formatText(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    return text;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string LogEntry::line() const {
    // The text keeps the bytes it was given; what is shown (stderr, reports) is always printable.
    return std::string("[") + logLevelName(level) + "] " + printableLogText(text);
}

LogBook& LogBook::getInstance() {
    static LogBook book;
    return book;
}

void LogBook::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _entries.clear();
    _repeats.reset();
}

void LogBook::setSink(std::function<void(const LogEntry&)> sink) {
    std::lock_guard<std::mutex> lock(_mutex);
    _sink = std::move(sink);
    // A new listener sees the next line even when it repeats the last one.
    _repeats.reset();
}

void LogBook::append(LogLevel level, std::string text) {
    if (level < _keepLevel) return;
    LogEntry entry{level, boundedLogLine(std::move(text))};
    std::lock_guard<std::mutex> lock(_mutex);
    // The count line of a run that has just ended is the last entry kept, with the run's level.
    const bool runEnded = _repeats.count() > 0;
    const LogEntry endedRun = runEnded ? _entries.back() : LogEntry();
    if (_repeats.isRepeat(entry.line())) {
        // One count line after the line, kept up to date; it is printed when the run ends.
        if (_repeats.count() == 1) {
            keep(LogEntry{level, _repeats.countLine()});
        } else {
            _entries.back().text = _repeats.countLine();
        }
        return;
    }
    if (runEnded) pass(endedRun);
    pass(entry);
    keep(std::move(entry));
}

void LogBook::pass(const LogEntry& entry) {
    if (_echo && entry.level >= kEchoLevel) std::fprintf(stderr, "%s\n", entry.line().c_str());
    if (_sink) _sink(entry);
}

void LogBook::keep(LogEntry entry) {
    if (_entries.size() >= kMaxKeptLines) {
        _entries.erase(_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(kMaxKeptLines / 2));
    }
    _entries.push_back(std::move(entry));
}

namespace {
void appendFormatted(LogLevel level, const char* text, va_list args) {
    LogBook& book = LogBook::getInstance();
    if (level < book.keepLevel()) return;
    book.append(level, formatText(text, args));
}
}  // namespace

void logDebug(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatted(LogLevel::Debug, format, args);
    va_end(args);
}

void logInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatted(LogLevel::Info, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatted(LogLevel::Warning, format, args);
    va_end(args);
}

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    appendFormatted(LogLevel::Error, format, args);
    va_end(args);
}

void logAssert(const char* message, const char* file, const char* function, int line) {
    logError("Assert failed: %s", message ? message : "");
    logError("%s function:%s line:%d", file ? file : "", function ? function : "", line);
}

}  // namespace eng
