/*
 * Builds the version text, adding the commit in parentheses only when gitCommit() isn't empty.
 */
#include "harness/Version.h"

namespace harness {

std::string versionLine() {
    std::string line = std::string("melonade ") + projectVersion();
    if (*gitCommit()) {
        line += std::string(" (commit ") + gitCommit() + ")";
    }
    return line;
}

}  // namespace harness
