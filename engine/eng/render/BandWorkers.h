#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

// A fixed crew of threads that run one job over every band at once: band 0 on the caller's
// thread, each other band on a thread of its own. The threads wait between jobs.
class BandWorkers {
public:
    explicit BandWorkers(int bands);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int bands() const { return static_cast<int>(_threads.size()) + 1; }
    // Calls job(band) for every band and returns once all calls have returned.
    void run(const std::function<void(int band)>& job);

private:
    void work(int band);

    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _started, _finished;
    const std::function<void(int)>* _job = nullptr;
    unsigned _round = 0;
    int _busy = 0;
    bool _quit = false;
};

}  // namespace eng
