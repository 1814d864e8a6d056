// Plays the game headless into one of its screens and saves the frame, to look at every screen
// on every screen shape.
#include <cstdio>
#include <string>

#include "eng/app/Backend.h"
#include "harness/HeadlessRun.h"
#include "harness/RunOptions.h"
#include "harness/ScreenTour.h"

namespace {

// Builds the list of screen names from allTourScreens, so a new screen appears in the message by
// itself. Returns 2, which main passes on as the exit code for bad arguments; a failed start or
// write gives 1.
int usage(const char* self) {
    std::string names;
    for (harness::TourScreen s : harness::allTourScreens()) names += std::string(names.empty() ? "" : "|") +
                                                                      harness::tourScreenName(s);
    std::fprintf(stderr, "usage: %s %s OUT.png [--frame-size WxH] [--resources DIR]\n", self, names.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage(argv[0]);
    const auto screen = harness::tourScreenFromName(argv[1]);
    if (!screen) return usage(argv[0]);
    const std::string out = argv[2];
    // Options begin after the screen and the output name. With just those two the range is empty.
    harness::ParseResult parsed = harness::parseRunOptions({argv + 3, argv + argc});
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return usage(argv[0]);
    }
    harness::RunOptions options = parsed.options;
    // Set after parsing, so the command line cannot turn it off.
    options.headless = true;
    // A fixed default seed lets repeated runs start from the same random sequence.
    if (!options.seed) options.seed = 7;
    for (harness::Setting& setting : harness::tourSettings(*screen)) options.settings.push_back(setting);

    harness::HeadlessRun run(options);
    std::string error;
    if (!run.start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // One frame runs after the start and before the tour takes over.
    run.runFrames(1);
    harness::enterTourScreen(run, *screen);
    if (!run.backend().renderTo(out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
