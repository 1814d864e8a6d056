#pragma once

// One effect that keeps time with a clock: held while the clock stands, going on with it, and
// ended with its owner.
class ClockSound {
public:
    ClockSound() = default;
    ClockSound(const ClockSound&) = delete;
    ClockSound& operator=(const ClockSound&) = delete;
    ~ClockSound();

    void play(const char* path);
    // Held while the clock stands; only a change reaches the audio engine.
    void followClock(bool clockRuns);

private:
    unsigned _id = 0;
    bool _held = false;
};
