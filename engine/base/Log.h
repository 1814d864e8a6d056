#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// The engine's log: printf-style lines to stderr, kept in memory for run reports, and
// forwarded to an optional sink (tests capture lines with it).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Non-fatal assertion in the engine's style: logs "Assert failed: <message>" and the
// error line "<file> function:<function> line:<line>", then carries on.
void logAssert(const char* message, const char* file, const char* function, int line);

class LogBook {
public:
    static LogBook& getInstance();
    const std::vector<std::string>& lines() const { return _lines; }
    void clear() { _lines.clear(); }
    void append(std::string line);
    void setEcho(bool echo) { _echo = echo; }
    void setSink(std::function<void(const std::string&)> sink) { _sink = std::move(sink); }

private:
    std::vector<std::string> _lines;
    std::function<void(const std::string&)> _sink;
    bool _echo = true;
};

}  // namespace eng
