#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// A fixed crew of threads that share out the bands of one job: the caller's thread and each
// helper take the next band not yet taken until none is left. The helpers wait between jobs,
// looking for the next one for a moment before they sleep.
class BandWorkers {
public:
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Calls job(band) once for every band in [0, bands) and returns once all calls have returned.
    void run(int bands, const std::function<void(int band)>& job);

private:
    void work();
    void takeBands();

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _started, _finished;
    const std::function<void(int)>* _job = nullptr;
    int _bands = 0;
    std::atomic<int> _next{0};
    std::atomic<unsigned> _round{0};
    std::atomic<int> _busy{0};
    bool _quit = false;
};

}  // namespace eng
