/*
 * Shares a job's bands between threads through one counter, _next, so a thread with quick bands
 * simply takes more. run publishes the job and bumps _round, which the helpers watch in work; each
 * helper then counts itself out of _busy, and run returns once that is zero. Runs must not
 * overlap, because they share these fields.
 */
#include "eng/render/BandWorkers.h"

#include <chrono>

namespace eng {

namespace {

// Frames come one after another: a helper, or the caller waiting for the last band, keeps looking
// this long before it sleeps, since waking a sleeping thread costs more than a band takes.
constexpr std::chrono::microseconds kLookBeforeSleeping{500};

template <class Done>
bool lookFor(Done done) {
    const auto until = std::chrono::steady_clock::now() + kLookBeforeSleeping;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

BandWorkers::BandWorkers(int threads) {
    // Counts from 1 because run's caller works too; with threads at 1 or less there are no helpers
    // and the caller does every band.
    for (int helper = 1; helper < threads; ++helper) _threads.emplace_back([this] { work(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
    }
    _started.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

void BandWorkers::run(int bands, const std::function<void(int band)>& job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _job = &job;
        _bands = bands;
        _next.store(0, std::memory_order_relaxed);
        _busy.store(static_cast<int>(_threads.size()), std::memory_order_relaxed);
        // Bumped last, with release order: a helper that sees the new round also sees the job,
        // band count and counters set above.
        _round.fetch_add(1, std::memory_order_release);
    }
    _started.notify_all();
    takeBands();
    const auto allDone = [this] { return _busy.load(std::memory_order_acquire) == 0; };
    if (!lookFor(allDone)) {
        std::unique_lock<std::mutex> lock(_mutex);
        _finished.wait(lock, allDone);
    }
}

void BandWorkers::takeBands() {
    for (int band = _next.fetch_add(1, std::memory_order_relaxed); band < _bands;
         band = _next.fetch_add(1, std::memory_order_relaxed)) {
        (*_job)(band);
    }
}

void BandWorkers::work() {
    unsigned seen = 0;
    for (;;) {
        const auto started = [&] { return _round.load(std::memory_order_acquire) != seen; };
        if (!lookFor(started)) {
            std::unique_lock<std::mutex> lock(_mutex);
            _started.wait(lock, [&] { return _quit || started(); });
            if (_quit) return;
        }
        seen = _round.load(std::memory_order_acquire);
        takeBands();
        if (_busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            // The mutex keeps this notice from falling between run's check of _busy and its going
            // to sleep, where it would be lost.
            std::lock_guard<std::mutex> lock(_mutex);
            _finished.notify_one();
        }
    }
}

}  // namespace eng
