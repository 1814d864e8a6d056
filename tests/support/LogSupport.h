#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "eng/base/Log.h"

// Entries of the engine's log kept since it was last cleared.
inline const std::vector<eng::LogEntry>& logEntries() {
    return eng::LogBook::getInstance().entries();
}

inline bool entryMentions(const eng::LogEntry& entry, const std::string& text) {
    return entry.text.find(text) != std::string::npos;
}

// Warnings and errors kept since the log was last cleared that mention `text`.
inline int faultsMentioning(const std::string& text) {
    const auto& entries = logEntries();
    return static_cast<int>(std::count_if(
        entries.begin(), entries.end(), [&](const eng::LogEntry& e) { return e.isFault() && entryMentions(e, text); }));
}

// Whether a line with exactly this text was kept, at any level.
inline bool loggedExactly(const std::string& text) {
    const auto& entries = logEntries();
    return std::any_of(entries.begin(), entries.end(), [&](const eng::LogEntry& e) { return e.text == text; });
}

// Collects the engine's log entries while alive.
class LogCapture {
public:
    LogCapture() {
        eng::LogBook::getInstance().setSink([this](const eng::LogEntry& entry) { _entries.push_back(entry); });
    }
    ~LogCapture() { eng::LogBook::getInstance().setSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<eng::LogEntry>& entries() const { return _entries; }
    // Lines mentioning `text` at any level.
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(_entries.begin(), _entries.end(),
                                              [&](const eng::LogEntry& e) { return entryMentions(e, text); }));
    }
    bool contains(const std::string& text) const { return count(text) > 0; }
    // Warnings and errors mentioning `text`.
    bool containsFault(const std::string& text) const {
        return std::any_of(_entries.begin(), _entries.end(),
                           [&](const eng::LogEntry& e) { return e.isFault() && entryMentions(e, text); });
    }
    std::vector<std::string> faults() const {
        std::vector<std::string> lines;
        for (const eng::LogEntry& e : _entries)
            if (e.isFault()) lines.push_back(e.line());
        return lines;
    }

private:
    std::vector<eng::LogEntry> _entries;
};
