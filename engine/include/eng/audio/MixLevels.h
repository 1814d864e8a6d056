#pragma once

namespace eng {

// Gain staging of the mix, shared by the sound card's mixer and the software mix of a recorded run:
// music and effects are turned down so that a busy moment rarely sums past full scale, and a
// limiter catches what still would.
struct MixLevels {
    static constexpr int kRate = 44100;
    static constexpr float kMusicGain = 0.22f;
    static constexpr float kEffectGain = 0.7f;
    static constexpr float kLimiterCeiling = 0.89f;  // -1 dBFS
    static constexpr float kLimiterReleaseSeconds = 0.08f;
    // Music fades out when it stops and cross-fades into the next over this long.
    static constexpr float kMusicFadeSeconds = 0.4f;
};

// Left and right gains of a balance control: centre (0) leaves both at 1, a side (-1 left, 1 right)
// turns the other channel down.
struct PanGains {
    float left;
    float right;
};

inline PanGains panGains(float pan) {
    if (pan < -1.0f) pan = -1.0f;
    if (pan > 1.0f) pan = 1.0f;
    return PanGains{pan > 0 ? 1.0f - pan : 1.0f, pan < 0 ? 1.0f + pan : 1.0f};
}

}  // namespace eng
