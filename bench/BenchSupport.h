#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "harness/HeadlessRun.h"

namespace bench {

// A save folder of the benchmarks' own, emptied once per process.
std::string saveDir();

// Options of a headless run as a fresh process would make it, tutorial skipped.
harness::RunOptions headlessOptions(long seed);

// Peak resident memory of this process so far, in MB.
double peakRssMb();

}  // namespace bench
