#pragma once

#include <string>

namespace harness {

// The project version of the build, and the git commit it was built from ("" outside git;
// "-dirty" when the tree had changes).
const char* projectVersion();
const char* gitCommit();

// What --version prints: "melonade 1.0.0 (commit 0123456789ab)".
std::string versionLine();

}  // namespace harness
