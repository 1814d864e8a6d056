#pragma once

// The game's name and desktop keys, handed to the engine, which has none of its own.
namespace gameidentity {

inline constexpr char kWindowTitle[] = "Melonade";
// The folder under the user's data directory that holds the save.
inline constexpr char kDataFolderName[] = "melonade";
// A and L hold a finger on the left and the right half, one per warrior.
inline constexpr char kLeftFingerKey = 'a';
inline constexpr char kRightFingerKey = 'l';

}  // namespace gameidentity
