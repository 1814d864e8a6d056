/*
 * Assembles a report by passing one JSON object through the stored sections in order, so a later
 * section sees what earlier ones added, then writes it to a file as indented text.
 */
#include "harness/RunReport.h"

#include <json/writer.h>

#include <fstream>

namespace harness {

Json::Value RunReport::build() const {
    Json::Value report(Json::objectValue);
    for (const ReportSection& section : _sections) {
        section(report);
    }
    return report;
}

bool RunReport::writeTo(const std::string& path, std::string& error) const {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << Json::writeString(builder, build()) << '\n';
    }
    // Catches a failed open as well as a failed write.
    if (!out) {
        error = "cannot write report: " + path;
        return false;
    }
    return true;
}

}  // namespace harness
