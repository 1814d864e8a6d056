#pragma once

// Puts every piece of process-wide state back to what a newly started program has: no scene,
// the game's statics, the report tallies and host records, no fixed seed, an empty log and no
// asset read yet. The next game layer then reads the configuration and the save again.
void resetProcessState();

// The same, except that the pictures, frames, skeletons, fonts and particle files read so far stay
// cached: for games played one after another from asset folders that do not change meanwhile,
// where decoding every picture again would cost more than the game itself.
void resetGameState();
