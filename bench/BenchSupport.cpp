/*
 * Shared setup for the benchmarks: headlessOptions builds on saveDir, whose first call also
 * silences the log echo for the rest of the process.
 */
#include "BenchSupport.h"

#include <sys/resource.h>

#include "eng/base/Log.h"

namespace bench {

std::string saveDir() {
    // The initialiser runs once, so later calls keep what earlier runs saved.
    static const std::string dir = [] {
        const auto path = std::filesystem::path(MELONADE_BINARY_DIR) / "bench_save";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        eng::LogBook::getInstance().setEcho(false);
        return path.string();
    }();
    return dir;
}

harness::RunOptions headlessOptions(long seed) {
    harness::RunOptions options;
    options.headless = true;
    options.saveDir = saveDir();
    options.seed = seed;
    options.settings.push_back({"IsFirstRun", eng::Value(false)});
    return options;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

}  // namespace bench
