/*
 * Decodes each file below the sound folder, measures it and collects what is wrong with it as
 * text. checkSoundFolder gathers the names, runs checkSound on each and then hands the finished
 * reports to checkSets, which compares files with one another and adds its findings to the same
 * reports. The set checks therefore need the measured levels to be in place first. describeSound
 * turns one finished report into text for a reader.
 */
#include "harness/SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "harness/SoundAnalysis.h"

namespace fs = std::filesystem;

namespace harness {

// A failed decode returns with the levels unmeasured and one problem; checkSets later recognises
// such a report by its empty shape.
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
    report.levels = measureSound(pcm, kind);
    report.problems = soundProblems(report.levels, kind);
    return report;
}

namespace {

constexpr double kMaxMedianLikeness = 0.6;
constexpr double kMaxPairLikeness = 0.85;
constexpr double kMaxMusicLoudnessGap = 1.0;

// The format must take a double first and a string second; a text longer than 199 characters is
// cut.
std::string figure(const char* format, double value, const std::string& other) {
    char text[200];
    std::snprintf(text, sizeof text, format, value, other.c_str());
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

double likeness(const SoundReport& a, const SoundReport& b) {
    return correlation(a.levels.shape, b.levels.shape);
}

// Each cat's fruit cuts must be told apart, and so must the two bombs; the two music loops must be
// equally loud. Problems go to the files concerned.
void checkSets(std::vector<SoundReport>& reports) {
    std::map<std::string, std::vector<SoundReport*>> cuts;
    std::vector<SoundReport*> bombs, music;
    for (SoundReport& report : reports) {
        // Only a report without a spectrum shape is left out. A file that was measured and failed
        // a limit still takes part in the comparisons.
        if (!report.problems.empty() && report.levels.shape.empty()) continue;
        const fs::path path(report.name);
        const std::string folder = path.parent_path().generic_string();
        if (report.kind == SoundKind::MUSIC) {
            // The groups hold pointers into reports, so the vector must not grow or be reordered
            // while they are in use.
            music.push_back(&report);
        } else if (startsWith(folder, "sound/fruit/")) {
            (path.filename() == "Fruit-bomb.mp3" ? bombs : cuts[folder]).push_back(&report);
        }
    }
    for (auto& [folder, set] : cuts) {
        std::vector<double> pairs;
        for (std::size_t i = 0; i < set.size(); ++i) {
            // Starting at i + 1 takes each pair once and never compares a file with itself; the
            // message goes to the earlier file of the pair.
            for (std::size_t j = i + 1; j < set.size(); ++j) {
                const double r = likeness(*set[i], *set[j]);
                pairs.push_back(r);
                if (r > kMaxPairLikeness) set[i]->problems.push_back(figure("sounds like %s (%.2f)", r, set[j]->name));
            }
        }
        // A folder with a single cut has no pairs, and the median below would index an empty
        // vector.
        if (pairs.empty()) continue;
        std::sort(pairs.begin(), pairs.end());
        // With an even count this is the upper of the two middle values: four files give six
        // pairs, and index 3 is taken.
        const double median = pairs[pairs.size() / 2];
        if (median > kMaxMedianLikeness) {
            for (SoundReport* report : set)
                report->problems.push_back(figure("its set is too alike: median %.2f (%s)", median, folder));
        }
    }
    if (bombs.size() == 2 && likeness(*bombs[0], *bombs[1]) > kMaxPairLikeness) {
        bombs[0]->problems.push_back(figure("sounds like %s (%.2f)", likeness(*bombs[0], *bombs[1]), bombs[1]->name));
    }
    // The gap is tested without its sign but printed with it, so a negative figure means the first
    // loop is the quieter one.
    if (music.size() == 2 && std::fabs(music[0]->levels.lufs - music[1]->levels.lufs) > kMaxMusicLoudnessGap) {
        music[0]->problems.push_back(
            figure("%.1f LU from %s", music[0]->levels.lufs - music[1]->levels.lufs, music[1]->name));
    }
}

}  // namespace

std::vector<SoundReport> checkSoundFolder(const eng::SoundDecoder& decoder, const std::string& resourceRoot) {
    std::vector<std::string> names;
    // With an error code the walk doesn't throw: a missing folder ends the loop at once and gives
    // an empty list.
    std::error_code ec;
    const fs::path root(resourceRoot);
    for (fs::recursive_directory_iterator it(root / "sound", ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), root, ec).generic_string());
    }
    // Directory order is unspecified. Sorting makes the output repeatable and fixes which file of
    // a similar pair carries the message.
    std::sort(names.begin(), names.end());
    std::vector<SoundReport> reports;
    for (const std::string& name : names) {
        // The file name alone decides the kind, and with it which limits apply.
        const bool music = fs::path(name).filename().string().rfind("MD_Music_", 0) == 0;
        reports.push_back(checkSound(decoder, (root / name).string(), name, music ? SoundKind::MUSIC : SoundKind::EFFECT));
    }
    checkSets(reports);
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
    // The buffer is reused, which is fine because out already holds a copy of the first line.
    std::snprintf(text, sizeof text, "\n     %.1f LUFS, %.0f %% above 300 Hz, %.1f %% in 2-8 kHz, largest click %.3f",
                  l.lufs, l.shareAbove300 * 100, l.share2to8k * 100, l.clickStep);
    out += text;
    if (report.kind == SoundKind::MUSIC) {
        std::snprintf(text, sizeof text,
                      "\n     stereo %.3f, mono %.2f LU quieter, range %.1f LU, %zu bars at %.0f bpm moving %.1f dB",
                      l.channelCorrelation, l.monoLufsDrop, l.loudnessRange, l.bars, l.bpm, l.barSwing);
        out += text;
    }
    for (const std::string& problem : report.problems) out += "\n     " + problem;
    return out;
}

}  // namespace harness
