#include "eng/render/BandWorkers.h"

namespace eng {

BandWorkers::BandWorkers(int bands) {
    for (int band = 1; band < bands; ++band) _threads.emplace_back([this, band] { work(band); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _quit = true;
    }
    _started.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

void BandWorkers::run(const std::function<void(int band)>& job) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _job = &job;
        _busy = static_cast<int>(_threads.size());
        ++_round;
    }
    _started.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(_mutex);
    _finished.wait(lock, [this] { return _busy == 0; });
    _job = nullptr;
}

void BandWorkers::work(int band) {
    unsigned seen = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _started.wait(lock, [&] { return _quit || _round != seen; });
            if (_quit) return;
            seen = _round;
            job = _job;
        }
        (*job)(band);
        std::lock_guard<std::mutex> lock(_mutex);
        if (--_busy == 0) _finished.notify_one();
    }
}

}  // namespace eng
