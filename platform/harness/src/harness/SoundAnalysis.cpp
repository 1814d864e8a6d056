/*
 * Measures stereo sound held as interleaved left and right samples: spectrum, loudness, clicks,
 * beat and level over time. Spectrum transforms the whole sound once and then answers questions
 * about frequency ranges from the stored bin powers. LoudnessTrack filters the sound once and
 * keeps running sums of power, from which the loudness of any stretch and the gated measures
 * follow. The remaining functions each work directly on the samples or on plain lists, and return
 * a neutral value when there is too little to measure.
 */
#include "harness/SoundAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <deque>
#include <numeric>

namespace harness {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Stands for silence, whose logarithm would be minus infinity.
constexpr double kSilentLufs = -200;

// In-place radix-2 transform; the length must be a power of two, which the caller ensures by
// padding with zeros.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the input by reversed index bits, with j counting upwards from the top bit. For n =
    // 8, index 1 (001) trades places with 4 (100); the test i < j keeps a pair from being swapped
    // back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges transforms of half the length into ones of length len, doubling until the whole array
    // is one transform.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k, w *= turn) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// One biquad of the K-weighting, direct form I.
struct Biquad {
    // Coefficients are already divided by a0, so run needs no division. The order matters, because
    // kWeighting fills them by position.
    double b0, b1, b2, a1, a2;
    // The last two inputs and outputs. This state belongs to one channel and one filter stage, so
    // it must not be shared between channels.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of ITU-R BS.1770 (a high shelf for the head, a high-pass), at any rate.
std::pair<Biquad, Biquad> kWeighting(int rate) {
    // The tangent maps the analogue corner frequency to this sample rate, which is why no table of
    // coefficients per rate is needed. The rate must be positive.
    const double shelfK = std::tan(kPi * 1681.974450955533 / rate), shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + shelfK / shelfQ + shelfK * shelfK;
    const Biquad shelf{(vh + vb * shelfK / shelfQ + shelfK * shelfK) / a0, 2 * (shelfK * shelfK - vh) / a0,
                       (vh - vb * shelfK / shelfQ + shelfK * shelfK) / a0, 2 * (shelfK * shelfK - 1) / a0,
                       (1 - shelfK / shelfQ + shelfK * shelfK) / a0};
    const double passK = std::tan(kPi * 38.13547087602444 / rate), passQ = 0.5003270373238773;
    const double p0 = 1 + passK / passQ + passK * passK;
    // The numerator stays 1, -2, 1 and is not divided by p0, as the standard's own coefficients
    // have it.
    const Biquad pass{1, -2, 1, 2 * (passK * passK - 1) / p0, (1 - passK / passQ + passK * passK) / p0};
    return {shelf, pass};
}

double lufs(double meanPower) {
    // A mean power of 1 gives -0.691. The lower bound keeps zero away from the logarithm.
    return meanPower > 1e-20 ? -0.691 + 10 * std::log10(meanPower) : kSilentLufs;
}

// Mean power of the blocks above the absolute gate (-70 LUFS) and within `relative` LU of their mean.
std::vector<double> gated(const std::vector<double>& blockPower, double relative) {
    // Returns the powers of the surviving blocks, not their mean; callers average or sort them.
    // Two gates run in turn, the second relative to the mean of what passed the first. With blocks
    // at -20 and -35 and relative = -10, the mean power lies near -22.9, the threshold near -32.9,
    // and the quieter block is dropped.
    std::vector<double> loud;
    for (double p : blockPower) {
        if (lufs(p) > -70) loud.push_back(p);
    }
    // Without this the mean below would divide by zero.
    if (loud.empty()) return loud;
    const double threshold =
        lufs(std::accumulate(loud.begin(), loud.end(), 0.0) / static_cast<double>(loud.size())) + relative;
    loud.erase(std::remove_if(loud.begin(), loud.end(), [threshold](double p) { return lufs(p) <= threshold; }),
               loud.end());
    return loud;
}

// out[k] = the largest of in[k - width + 1 .. k] (fewer at the start).
std::vector<double> slidingMax(const std::vector<double>& in, std::size_t width) {
    // The deque holds indices whose values fall from front to back, so the front is the maximum. A
    // value that is no larger than a newer one can never be the maximum again and is popped, which
    // makes the whole pass linear in time.
    std::vector<double> out(in.size());
    std::deque<std::size_t> window;
    for (std::size_t k = 0; k < in.size(); ++k) {
        while (!window.empty() && in[window.back()] <= in[k]) window.pop_back();
        window.push_back(k);
        // Only one index can expire per step, so a single test is enough.
        if (window.front() + width <= k) window.pop_front();
        out[k] = in[window.front()];
    }
    return out;
}

}  // namespace

Spectrum::Spectrum(const eng::Pcm& pcm) {
    const std::size_t frames = pcm.frames();
    // With one frame the Hann window would divide by zero. The spectrum then stays empty, and
    // energy and share return 0.
    if (frames < 2 || pcm.rate <= 0) return;
    std::size_t n = 1;
    while (n < frames) n <<= 1;
    std::vector<std::complex<double>> a(n);
    for (std::size_t f = 0; f < frames; ++f) {
        // The Hann window fades both ends to zero, so the cut edges do not smear energy over the
        // other bins.
        const double hann = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(f) / static_cast<double>(frames - 1));
        // The channels are added, so content in opposite phase on left and right cancels and does
        // not show in the spectrum.
        const double v = static_cast<double>(pcm.samples[2 * f]) + pcm.samples[2 * f + 1];
        // One NaN or infinity would spread to every bin.
        a[f] = std::isfinite(v) ? v * hann : 0.0;
    }
    fft(a);
    _binHz = static_cast<double>(pcm.rate) / static_cast<double>(n);
    // The input is real, so the upper half of the bins only mirrors the lower one.
    _power.resize(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) _power[k] = std::norm(a[k]);
    _total = std::accumulate(_power.begin(), _power.end(), 0.0);
}

double Spectrum::energy(double lowHz, double highHz) const {
    if (_power.empty()) return 0;
    // Rounding both ends up makes the range include lowHz and exclude highHz, so adjoining ranges
    // never count a bin twice. With bins 10 Hz apart, 40 to 60 Hz sums bins 4 and 5.
    const auto from = static_cast<std::size_t>(std::ceil(lowHz / _binHz));
    const auto to = std::min(_power.size(), static_cast<std::size_t>(std::ceil(highHz / _binHz)));
    double sum = 0;
    for (std::size_t k = from; k < to; ++k) sum += _power[k];
    return sum;
}

double Spectrum::share(double lowHz, double highHz) const {
    return _total > 0 ? energy(lowHz, highHz) / _total : 0;
}

// The bands are equally wide in pitch: each edge is 400^(1/32), about 1.206, times the one before,
// so the first runs from 40 to about 48.2 Hz.
std::vector<double> Spectrum::bandShape() const {
    constexpr int kBands = 32;
    constexpr double kLow = 40, kHigh = 16000;
    std::vector<double> bands(kBands);
    for (int b = 0; b < kBands; ++b) {
        const double lo = kLow * std::pow(kHigh / kLow, static_cast<double>(b) / kBands);
        const double hi = kLow * std::pow(kHigh / kLow, static_cast<double>(b + 1) / kBands);
        // The small addend turns an empty band into -12 instead of minus infinity.
        bands[b] = std::log10(energy(lo, hi) + 1e-12);
    }
    return bands;
}

// Pearson correlation over the common length, from -1 to 1. Scale and offset do not matter: 1, 2,
// 3 against 2, 4, 6 gives 4 / sqrt(2 * 8) = 1.
double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0;
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // A constant list has no variation to compare, so the result is 0.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// Gives 1 for identical channels, -1 for inverted ones, and 0 when either is silent.
double channelCorrelation(const eng::Pcm& pcm) {
    std::vector<double> left(pcm.frames()), right(pcm.frames());
    for (std::size_t f = 0; f < pcm.frames(); ++f) {
        left[f] = pcm.samples[2 * f];
        right[f] = pcm.samples[2 * f + 1];
    }
    return correlation(left, right);
}

// _sum[f] is the total weighted power of the frames before f, hence one entry more than there are
// frames. The mean power from a to b is then (_sum[b] - _sum[a]) / (b - a), whatever the length.
LoudnessTrack::LoudnessTrack(const eng::Pcm& pcm) : _rate(pcm.rate), _sum(pcm.frames() + 1, 0.0) {
    if (_rate <= 0) return;
    auto [shelfL, passL] = kWeighting(_rate);
    auto [shelfR, passR] = kWeighting(_rate);
    for (std::size_t f = 0; f < pcm.frames(); ++f) {
        const double l = passL.run(shelfL.run(pcm.samples[2 * f]));
        const double r = passR.run(shelfR.run(pcm.samples[2 * f + 1]));
        const double power = l * l + r * r;
        _sum[f + 1] = _sum[f] + (std::isfinite(power) ? power : 0);
    }
}

// The range is half-open, and its end is clamped to the sound; an empty one counts as silence.
double LoudnessTrack::loudness(std::size_t from, std::size_t to) const {
    to = std::min(to, frames());
    if (from >= to) return kSilentLufs;
    return lufs((_sum[to] - _sum[from]) / static_cast<double>(to - from));
}

// Mean powers of overlapping windows: at 48000 Hz, 0.4 s every 0.1 s means 19200 frames every
// 4800. A tail too short for a full window is left out.
std::vector<double> LoudnessTrack::blocks(double seconds, double hopSeconds) const {
    const auto length = static_cast<std::size_t>(seconds * _rate), hop = static_cast<std::size_t>(hopSeconds * _rate);
    std::vector<double> power;
    if (length == 0 || frames() < length) {
        // A sound shorter than one window still yields one block, averaged over what there is.
        if (frames() > 0) power.push_back((_sum[frames()] - _sum[0]) / static_cast<double>(frames()));
        return power;
    }
    for (std::size_t at = 0; at + length <= frames(); at += hop) {
        power.push_back((_sum[at + length] - _sum[at]) / static_cast<double>(length));
    }
    return power;
}

// Averages power and converts to loudness only at the end; averaging the block loudnesses would
// give a different, lower figure.
double LoudnessTrack::integrated() const {
    const std::vector<double> loud = gated(blocks(0.4, 0.1), -10);
    if (loud.empty()) return kSilentLufs;
    return lufs(std::accumulate(loud.begin(), loud.end(), 0.0) / static_cast<double>(loud.size()));
}

double LoudnessTrack::range() const {
    std::vector<double> loud = gated(blocks(3.0, 0.1), -20);
    if (loud.size() < 2) return 0;
    std::sort(loud.begin(), loud.end());
    const auto at = [&](double q) {
        // Adding 0.5 picks the nearest rank: of 21 sorted blocks, 0.95 takes index 19 and 0.10
        // takes index 2. Sorting by power also sorts by loudness, so only the chosen two are
        // converted.
        return lufs(loud[static_cast<std::size_t>(q * static_cast<double>(loud.size() - 1) + 0.5)]);
    };
    return at(0.95) - at(0.10);
}

// Finds the largest jump between neighbouring samples that stands out from the 3 ms on either
// side. Loud or bright passages have many large steps and so do not count; at 44100 Hz the reach
// is 132 steps.
Click largestClick(const eng::Pcm& pcm) {
    Click worst;
    const std::size_t frames = pcm.frames();
    const auto reach = static_cast<std::size_t>(0.003 * pcm.rate);
    if (frames < 2 * reach + 4 || reach < 2) return worst;
    for (int c = 0; c < 2; ++c) {
        // steps[i] is the step into frame i + 1.
        std::vector<double> steps(frames - 1);
        for (std::size_t i = 0; i + 1 < frames; ++i) {
            const double d = std::fabs(static_cast<double>(pcm.samples[2 * (i + 1) + c]) - pcm.samples[2 * i + c]);
            steps[i] = std::isfinite(d) ? d : 0;
        }
        // Around step i: steps i - reach .. i - 2 and i + 2 .. i + reach.
        const std::vector<double> around = slidingMax(steps, reach - 1);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] <= 0.02) continue;
            // The steps right beside i are left out, because a single stray sample makes two large
            // steps in a row and each would otherwise hide the other.
            double near = i >= 2 ? around[i - 2] : 0;
            if (i + reach < steps.size()) {
                near = std::max(near, around[i + reach]);
            } else {
                // Close to the end the window would run past the last step, so the remaining steps
                // are scanned directly.
                for (std::size_t k = i + 2; k < steps.size(); ++k) near = std::max(near, steps[k]);
            }
            if (steps[i] <= 4 * near) continue;
            // 1e9 stands in for an infinite ratio when the surroundings are perfectly flat.
            const double ratio = near > 0 ? steps[i] / near : 1e9;
            // Clicks are ranked by step size, not by ratio, across both channels; of equal steps
            // the first found stays.
            if (steps[i] > worst.step) worst = Click{static_cast<double>(i + 1) / pcm.rate, steps[i], ratio};
        }
    }
    return worst;
}

double beatSeconds(const eng::Pcm& pcm) {
    // Level rises every 10 ms: where notes and drums start.
    const auto hop = static_cast<std::size_t>(0.01 * pcm.rate);
    if (hop == 0) return 0;
    std::vector<double> level;
    for (std::size_t at = 0; at + hop <= pcm.frames(); at += hop) {
        double e = 0;
        for (std::size_t f = at; f < at + hop; ++f)
            e += pcm.samples[2 * f] * pcm.samples[2 * f] + pcm.samples[2 * f + 1] * pcm.samples[2 * f + 1];
        level.push_back(std::log10(e + 1e-9));
    }
    // Only rises count; a fading note adds nothing.
    std::vector<double> onset(level.size(), 0.0);
    for (std::size_t i = 1; i < level.size(); ++i) onset[i] = std::max(0.0, level[i] - level[i - 1]);
    // A loop: the autocorrelation wraps. Beats from 60 to 200 a minute.
    const std::size_t n = onset.size();
    std::vector<std::pair<std::size_t, double>> scores;
    double best = 0;
    // Lags are in 10 ms units: 30 is 0.3 s, or 200 beats a minute, and 100 is 1 s, or 60.
    for (std::size_t lag = 30; lag <= 100 && lag < n; ++lag) {
        double s = 0;
        for (std::size_t i = 0; i < n; ++i) s += onset[i] * onset[(i + lag) % n];
        scores.emplace_back(lag, s);
        best = std::max(best, s);
    }
    // The shortest lag nearly as strong as the strongest: a half-bar repeats the beat too.
    for (const auto& [lag, s] : scores) {
        // Lags are tried in rising order. With a score of 10 at lag 100 and 9 at lag 50, 9 passes
        // the limit of 8.5 and the answer is 0.5 s. Without any onset, best is 0 and so is the
        // result.
        if (best > 0 && s >= 0.85 * best) return static_cast<double>(lag) * 0.01;
    }
    return 0;
}

std::vector<double> stretchLevels(const eng::Pcm& pcm, std::size_t count) {
    std::vector<double> levels;
    if (count == 0) return levels;
    const std::size_t frames = pcm.frames();
    for (std::size_t k = 0; k < count; ++k) {
        // Computing both ends from k shares out the remainder without gaps or overlaps: 10 frames
        // in 3 stretches become 0-3, 3-6 and 6-10.
        const std::size_t from = frames * k / count, to = frames * (k + 1) / count;
        double e = 0;
        for (std::size_t i = 2 * from; i < 2 * to; ++i) e += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
        // The mean runs over both channels, hence twice the frames. A stretch is empty when count
        // exceeds the frames, and is then reported as silence.
        const double rms = to > from ? std::sqrt(e / static_cast<double>(2 * (to - from))) : 0;
        levels.push_back(rms > 0 ? 20 * std::log10(rms) : -200);
    }
    return levels;
}

}  // namespace harness
