// Must not build: the game cannot see the harness.
#include "harness/RunOptions.h"
