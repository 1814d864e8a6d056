#pragma once

// An asset table with an entry the checker cannot read: an array of characters, not a pointer.
namespace asset {
inline constexpr const char* kLogoMusic = "sound/MD_Music_Logo.mp3";
inline constexpr char kGameMusic[] = "sound/MD_Music_Backgroud.mp3";
}  // namespace asset
