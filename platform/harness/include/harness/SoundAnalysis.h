#pragma once

#include <cstddef>
#include <vector>

#include "eng/audio/SoundDecoder.h"

namespace harness {

// The power spectrum of a whole sound, its channels summed, under one Hann window.
class Spectrum {
public:
    explicit Spectrum(const eng::Pcm& pcm);
    // Share of the energy between the two frequencies, 0 to 1.
    double share(double lowHz, double highHz) const;
    // Log energies in 32 bands spaced evenly in log frequency from 40 Hz to 16 kHz: the spectral
    // shape two sounds are told apart by.
    std::vector<double> bandShape() const;

private:
    double energy(double lowHz, double highHz) const;
    std::vector<double> _power;
    double _binHz = 0;
    double _total = 0;
};

// Pearson correlation; 0 when either side does not vary.
double correlation(const std::vector<double>& a, const std::vector<double>& b);
double channelCorrelation(const eng::Pcm& pcm);

// K-weighted power (EBU R128) summed over both channels, kept as a running sum so the loudness of
// any stretch is one subtraction.
class LoudnessTrack {
public:
    explicit LoudnessTrack(const eng::Pcm& pcm);
    std::size_t frames() const { return _sum.size() - 1; }
    int rate() const { return _rate; }
    // LUFS of frames [from, to); -200 for silence or an empty stretch.
    double loudness(std::size_t from, std::size_t to) const;
    // Gated integrated loudness over the whole sound, LUFS.
    double integrated() const;
    // Loudness range of the short-term (3 s) loudness, LU.
    double range() const;

private:
    std::vector<double> blocks(double seconds, double hopSeconds) const;
    int _rate;
    std::vector<double> _sum;
};

// The largest click: a one-sample step above 0.02 of full scale and over four times every other
// step within 3 ms either side (its two neighbours left out). `step` is 0 when there is none.
struct Click {
    double seconds = 0;
    double step = 0;
    double ratio = 0;  // against the largest step around it
};
Click largestClick(const eng::Pcm& pcm);

// The beat of a rhythmic loop, from the autocorrelation of its level; 0 when none stands out.
double beatSeconds(const eng::Pcm& pcm);
// RMS level of each of `count` equal stretches, dBFS.
std::vector<double> stretchLevels(const eng::Pcm& pcm, std::size_t count);

}  // namespace harness
