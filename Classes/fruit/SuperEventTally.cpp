/*
 * Keeps one tally for the whole program, built on first use.
 */
#include "fruit/SuperEventTally.h"

SuperEventTally& SuperEventTally::current() {
    static SuperEventTally tally;
    return tally;
}
