#pragma once

#include <string>
#include <vector>

namespace harness {

// One flag of the command line as --help and the manual page show it.
struct FlagDoc {
    const char* flag;   // "--seed"
    const char* value;  // "N"; empty for a switch
    const char* help;   // one sentence
};

// One key or button of the window.
struct KeyDoc {
    const char* key;
    const char* effect;
};

// The one table both --help and melonade.6 are made from.
const std::vector<FlagDoc>& flagDocs();
const std::vector<KeyDoc>& keyDocs();

std::string usageText();
// The manual page in roff (man(7)) for section 6.
std::string manualPage(const std::string& version);

}  // namespace harness
