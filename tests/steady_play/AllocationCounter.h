#pragma once

#include <cstddef>

// Counts the calls of the global operator new (every form) on this thread while counting is on;
// this test program replaces the operators.
namespace allocations {

void startCounting();
// Stops and returns the calls since startCounting.
std::size_t stopCounting();

}  // namespace allocations
