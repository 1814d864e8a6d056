/*
 * Picks one job from the command line and turns its outcome into an exit code. Help wins over
 * version, then the save dump, then simulation; a headless run is what remains. Bad options exit
 * with 2, a failed dump or run with 1, and simulation supplies its own code. Errors go to stderr,
 * which leaves stdout to the requested text.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "harness/HeadlessRun.h"
#include "harness/Manual.h"
#include "harness/RunOptions.h"
#include "harness/SaveDump.h"
#include "harness/Simulation.h"
#include "harness/Version.h"

int main(int argc, char** argv) {
    // Skips the program name, so the parser sees arguments only.
    const harness::ParseResult parsed = harness::parseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::fprintf(stderr, "melonade: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(harness::usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("%s\n", harness::versionLine().c_str());
        return 0;
    }
    if (!parsed.options.dumpSavePath.empty()) {
        const harness::SaveDump dump = harness::readSaveDump(parsed.options.dumpSavePath);
        if (!dump.ok) {
            std::fprintf(stderr, "melonade: --dump-save: %s\n", dump.error.c_str());
            return 1;
        }
        std::fputs(dump.text.c_str(), stdout);
        return 0;
    }
    if (parsed.options.simulate) {
        return harness::runSimulation(parsed.options);
    }
    harness::HeadlessRun run(parsed.options);
    std::string error;
    // A run that did not start is neither run nor finished.
    if (!run.start(error)) {
        std::fprintf(stderr, "melonade: %s\n", error.c_str());
        return 1;
    }
    run.runToEnd();
    if (!run.finish(error)) {
        std::fprintf(stderr, "melonade: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
