#pragma once

#include <functional>
#include <string>
#include <vector>

#include <json/value.h>

namespace harness {

// Adds one subsystem's keys to the report. A subsystem that has nothing to say adds nothing.
using ReportSection = std::function<void(Json::Value& report)>;

// The state of the game at the end of a run, as one JSON object.
class RunReport {
public:
    explicit RunReport(std::vector<ReportSection> sections) : _sections(std::move(sections)) {}

    Json::Value build() const;
    // False, with the reason in `error`, when the file cannot be written.
    bool writeTo(const std::string& path, std::string& error) const;

private:
    std::vector<ReportSection> _sections;
};

// The sections of every part of the game that reports, in the order of the report's keys.
std::vector<ReportSection> gameReportSections();

}  // namespace harness
