#include "harness/SoundCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace harness {

SoundReport checkSound(const eng::SoundDecoder& decoder, const std::string& fullPath, const std::string& name,
                       SoundKind kind) {
    SoundReport report;
    report.name = name;
    report.kind = kind;
    eng::Pcm pcm;
    std::string error;
    if (!decoder.decode(fullPath, pcm, error)) {
        report.problems.push_back("cannot decode: " + error);
        return report;
    }
    report.levels = measureSound(pcm);
    report.problems = soundProblems(report.levels, kind);
    return report;
}

std::vector<SoundReport> checkSoundFolder(const eng::SoundDecoder& decoder, const std::string& resourceRoot) {
    std::vector<std::string> names;
    std::error_code ec;
    const fs::path root(resourceRoot);
    for (fs::recursive_directory_iterator it(root / "sound", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    std::sort(names.begin(), names.end());
    std::vector<SoundReport> reports;
    for (const std::string& name : names) {
        const bool music = fs::path(name).filename().string().rfind("MD_Music_", 0) == 0;
        reports.push_back(checkSound(decoder, (root / name).string(), name, music ? SoundKind::MUSIC : SoundKind::EFFECT));
    }
    return reports;
}

std::string describeSound(const SoundReport& report) {
    const SoundLevels& l = report.levels;
    char text[320];
    std::snprintf(text, sizeof text,
                  "%s %s: %.2f s, loudness %.1f dBFS RMS, peak %.1f dBFS, DC %.3f %%, seam %.4f (ordinary %.4f), "
                  "silence %.3f s + %.3f s",
                  report.ok() ? "ok  " : "FAIL", report.name.c_str(), l.seconds, l.loudnessDb, l.peakDb,
                  l.dcOffset * 100, l.seamStep, l.ordinaryStep, l.leadingSilence, l.trailingSilence);
    std::string out = text;
    for (const std::string& problem : report.problems) out += "\n     " + problem;
    return out;
}

}  // namespace harness
