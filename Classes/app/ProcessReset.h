#pragma once

// Puts every piece of process-wide state back to what a newly started program has: no scene,
// the game's statics, the report tallies and host records, no fixed seed, an empty log and no
// asset read yet. The next game layer then reads the configuration and the save again.
void resetProcessState();
