#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "eng/base/LogBound.h"

namespace eng {

// The engine's log: printf-style lines to stderr, kept in memory for run reports, and
// forwarded to an optional sink (tests capture lines with it).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Non-fatal assertion in the engine's style: logs "Assert failed: <message>" and the
// error line "<file> function:<function> line:<line>", then carries on.
void logAssert(const char* message, const char* file, const char* function, int line);

// Lines may come from any thread (the host's reports); appending is serialised. Reading lines()
// belongs to the main thread. Long lines are cut and a line repeated line after line is counted
// (LogBound.h), so neither a huge text nor a line logged every frame grows the book.
class LogBook {
public:
    static LogBook& getInstance();
    const std::vector<std::string>& lines() const { return _lines; }
    void clear();
    void append(std::string line);
    void setEcho(bool echo) { _echo = echo; }
    void setSink(std::function<void(const std::string&)> sink);

private:
    // To stderr and the sink.
    void pass(const std::string& line);
    // Into the book, dropping the older half when it is full.
    void keep(std::string line);

    std::mutex _mutex;
    std::vector<std::string> _lines;
    std::function<void(const std::string&)> _sink;
    bool _echo = true;
    LogRepeats _repeats;
};

}  // namespace eng
