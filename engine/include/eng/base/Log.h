#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "eng/base/LogBound.h"

namespace eng {

// How much a line matters: warnings and errors are what tools and tests look for.
enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning", "error".
const char* logLevelName(LogLevel level);

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;

    bool isFault() const { return level >= LogLevel::Warning; }
    // The line as printed and reported: "[warning] text", unprintable bytes escaped.
    std::string line() const;
};

// The engine's log: printf-style lines kept in memory for run reports, forwarded to an optional
// sink (tests capture lines with it) and, from the echo level up, printed to stderr.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Non-fatal assertion: logs the error lines "Assert failed: <message>" and
// "<file> function:<function> line:<line>", then carries on. ENG_ASSERT fills in the place.
void logAssert(const char* message, const char* file, const char* function, int line);

// Lines may come from any thread (the host's reports); appending is serialised. Reading entries()
// belongs to the main thread. Long lines are cut and a line repeated line after line is counted
// (LogBound.h), so neither a huge text nor a line logged every frame grows the book.
class LogBook {
public:
    static LogBook& getInstance();
    const std::vector<LogEntry>& entries() const { return _entries; }
    void clear();
    void append(LogLevel level, std::string text);
    void setEcho(bool echo) { _echo = echo; }
    void setSink(std::function<void(const LogEntry&)> sink);
    // Lines below this level are dropped unformatted: not kept, echoed or passed to the sink. For
    // runs whose log nobody reads, where one debug line per throw costs more than the throw.
    void setKeepLevel(LogLevel level) { _keepLevel = level; }
    LogLevel keepLevel() const { return _keepLevel; }

private:
    // To stderr and the sink.
    void pass(const LogEntry& entry);
    // Into the book, dropping the older half when it is full.
    void keep(LogEntry entry);

    std::mutex _mutex;
    std::vector<LogEntry> _entries;
    std::function<void(const LogEntry&)> _sink;
    bool _echo = true;
    std::atomic<LogLevel> _keepLevel{LogLevel::Debug};
    LogRepeats _repeats;
};

}  // namespace eng

// Evaluates to the condition; when it is false, logs the message with this file, function and line.
#define ENG_ASSERT(condition, message) \
    (static_cast<bool>(condition) ? true : (::eng::logAssert((message), __FILE__, __func__, __LINE__), false))
