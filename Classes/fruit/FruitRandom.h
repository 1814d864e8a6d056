#pragma once

#include <cstdint>

// The game's single random source (seeded by the game layer with srand48). Remainders are taken on
// unsigned values; a modulus of 0, which only a broken configuration can give, yields 0 instead of
// faulting, and the draw is still consumed so the sequence of draws keeps its shape.
uint32_t drawBelow(uint32_t modulus);
