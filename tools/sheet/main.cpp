// Draws every game asset through the engine on one headless frame, to check the loaders by eye.
#include <cstdio>
#include <string>

#include "harness/ContactSheet.h"
#include "harness/ResourceLocator.h"

// Exit codes: 0 when the result is ok, 1 when it is not, 2 for bad arguments, which are rejected
// before anything is drawn.
int main(int argc, char** argv) {
    harness::ContactSheetOptions options;
    options.resourceRoot = harness::findBuiltInResources(harness::executableDir());
    options.outputPng = "contact_sheet.png";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, fails this test and ends at the usage message.
        if (arg == "--resources" && i + 1 < argc) {
            options.resourceRoot = argv[++i];
        } else if (arg == "--density" && i + 1 < argc) {
            const std::string value = argv[++i];
            // Comparing the text itself keeps std::stoi from throwing and turns away forms such as
            // "02" or "2x".
            if (value != "1" && value != "2" && value != "3") {
                std::fprintf(stderr, "--density: %s is not 1, 2 or 3\n", value.c_str());
                return 2;
            }
            options.density = std::stoi(value);
        } else if (arg.rfind("--", 0) != 0) {
            // A bare argument is the output path, and a later one replaces an earlier one.
            options.outputPng = arg;
        } else {
            std::fprintf(stderr, "usage: %s [OUT.png] [--resources DIR] [--density 1|2|3]\n", argv[0]);
            return 2;
        }
    }
    const harness::ContactSheetResult result = harness::drawContactSheet(options);
    for (const std::string& problem : result.problems) std::fprintf(stderr, "problem: %s\n", problem.c_str());
    std::printf("%zu pictures, %zu problems, %s %s\n", result.items.size(), result.problems.size(),
                result.written ? "wrote" : "could not write", options.outputPng.c_str());
    return result.ok() ? 0 : 1;
}
