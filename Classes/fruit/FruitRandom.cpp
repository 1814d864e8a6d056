/*
 * Reduces one lrand48 draw to a value below the given modulus.
 */
#include "fruit/FruitRandom.h"

#include <cstdlib>

uint32_t drawBelow(uint32_t modulus) {
    const auto draw = static_cast<uint32_t>(lrand48());
    return modulus == 0 ? 0 : draw % modulus;
}
