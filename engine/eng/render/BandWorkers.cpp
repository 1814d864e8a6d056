/*
 * Shares the bands of one job between the caller and helper threads that sleep between jobs. run()
 * publishes the job under the mutex and wakes the helpers, then everyone draws band numbers from
 * one atomic counter until they run out. The last helper to finish wakes the caller.
 */
#include "eng/render/BandWorkers.h"

namespace eng {

BandWorkers::BandWorkers(int threads) {
    // The caller is one of the threads: 4 starts three helpers, 1 starts none.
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
        _busy = static_cast<int>(_threads.size());
        ++_round;
    }
    _started.notify_all();
    takeBands();
    std::unique_lock<std::mutex> lock(_mutex);
    // Helpers use the job through a pointer, so run() must not return before they are all done.
    _finished.wait(lock, [this] { return _busy == 0; });
    _job = nullptr;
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
        {
            std::unique_lock<std::mutex> lock(_mutex);
            // Comparing rounds ignores spurious wake-ups and catches a job published before this
            // thread began to wait.
            _started.wait(lock, [&] { return _quit || _round != seen; });
            if (_quit) return;
            seen = _round;
        }
        takeBands();
        std::lock_guard<std::mutex> lock(_mutex);
        if (--_busy == 0) _finished.notify_one();
    }
}

}  // namespace eng
