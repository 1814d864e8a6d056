#pragma once

#include <string>
#include <vector>

namespace harness {

// The game's own resource folder is found next to the program, never at a path of the machine
// that built it: <exe dir>/Resources in a build tree, <exe dir>/../share/melonade once installed.
std::string executableDir();
std::vector<std::string> builtInResourceCandidates(const std::string& exeDir);
// The first candidate that holds the game's configuration; empty when none does.
std::string findBuiltInResources(const std::string& exeDir);

}  // namespace harness
