// One frame at peak load: the jet event running, 40 objects in flight and 100 cut pieces.
// The load is topped up, untimed, before every timed frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "app/ProcessReset.h"
#include "eng/app/Director.h"
#include "eng/app/HeadlessBackend.h"
#include "eng/base/Containers.h"
#include "eng/render/SdlRenderer.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"

namespace {

// Fruit and bombs together. Both targets are lower limits: topping up stops once a count reaches
// or passes its target.
constexpr unsigned kObjectsInFlight = 40;
constexpr unsigned kPieces = 100;

// Owns the headless run that supplies the game layer, so start must have succeeded before topUp or
// run is used.
class PeakLoad {
public:
    bool start(std::string& error, eng::Size frameSize = eng::Size(480, 800)) {
        // Comes before the new run is built, so that a repetition does not inherit game state from
        // the one before. The fixed seed below gives the repetitions the same starting point.
        resetProcessState();
        harness::RunOptions options = bench::headlessOptions(5);
        options.mode = GAME_MODE_ARCADE;
        options.frameSize = frameSize;
        _run = std::make_unique<harness::HeadlessRun>(options);
        if (!_run->start(error)) {
            return false;
        }
        // Past the ready countdown, so the game throws and judges.
        _run->runFrames(5 * 60);
        if (!GameControl::isGameRunning()) {
            error = "the arcade game is not running";
            return false;
        }
        // Fills the load once here, so the first top-up in the benchmark loop has little left to
        // add.
        topUp();
        return true;
    }

    // Jet event on, then objects thrown and monster-cut until both counts are reached.
    void topUp() {
        GameControl* layer = GameControl::getCurLayer();
        FunnySpriteManger* fruit = FunnySpriteManger::getInstance();
        if (!layer->isInSpuerEvent(SUPER_EVENT_JET)) {
            FunnySpriteManger::jetFruitFruitProc(layer);
        }
        // The guard ends the loop after 200 rounds even if cutting yields too few pieces, so a
        // top-up can fall short but cannot hang.
        for (int guard = 0; guard < 200 && FruitsInFlight::of(layer).pieces < kPieces; ++guard) {
            fruit->addFruits(WARRIOR_WUSHI, layer, 3);
            for (std::size_t i = 0; i < layer->_fruitArray->count() && FruitsInFlight::of(layer).pieces < kPieces;) {
                auto* object = layer->_fruitArray->at<FunnySprite>(i);
                // Objects outside the screen are passed over and left flying, not cut.
                if (!object->isOnScreen()) {
                    ++i;
                    continue;
                }
                const std::size_t before = layer->_fruitArray->count();
                fruit->splitFruitMonst(object, layer, object->getWarrior());
                // If the cut shortened the array, the next object has moved into index i, so i
                // stays. With five objects, cutting index 2 leaves four and the old index 3 is now
                // at 2. Otherwise i advances, so the loop cannot stick on one object.
                i += layer->_fruitArray->count() < before ? 0 : 1;
            }
        }
        // Runs after the cutting, which uses up flying objects. Even rounds throw for
        // WARRIOR_NIUZAI, odd ones for WARRIOR_WUSHI.
        for (int guard = 0; guard < 200 && inFlight(layer) < kObjectsInFlight; ++guard) {
            fruit->addFruits(guard % 2 ? WARRIOR_WUSHI : WARRIOR_NIUZAI, layer, 3);
        }
    }

    static unsigned inFlight(const GameControl* layer) {
        const FruitsInFlight flying = FruitsInFlight::of(layer);
        return flying.fruit + flying.bombs;
    }

    harness::HeadlessRun& run() { return *_run; }

private:
    std::unique_ptr<harness::HeadlessRun> _run;
};

// On false the benchmark is already marked as skipped, and the caller has to return before
// touching the load.
bool startOrSkip(PeakLoad& load, benchmark::State& state, eng::Size frameSize = eng::Size(480, 800)) {
    std::string error;
    if (load.start(error, frameSize)) return true;
    state.SkipWithError(error.c_str());
    return false;
}

void BM_PeakLoadUpdate(benchmark::State& state) {
    PeakLoad load;
    if (!startOrSkip(load, state)) return;
    eng::Director& director = eng::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        load.topUp();
        state.ResumeTiming();
        // Only the update is timed; nothing is drawn here.
        director.step();
    }
    // Read after the last step with no top-up in between, so the counters can show less than 40
    // and 100.
    const FruitsInFlight flying = FruitsInFlight::of(GameControl::getCurLayer());
    state.counters["objects"] = flying.fruit + flying.bombs;
    state.counters["pieces"] = flying.pieces;
}
BENCHMARK(BM_PeakLoadUpdate)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5)->ReportAggregatesOnly(true);

// The argument is the number of threads painting bands of the frame.
void peakLoadRender(benchmark::State& state, eng::Size frameSize) {
    PeakLoad load;
    if (!startOrSkip(load, state, frameSize)) return;
    eng::Director& director = eng::Director::getInstance();
    // The cast is unchecked and relies on the headless backend drawing with an SdlRenderer.
    auto& renderer = static_cast<eng::SdlRenderer&>(load.run().backend().getRenderer());
    renderer.setDrawThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        load.topUp();
        // The update runs untimed, so the measured part is the drawing of a freshly advanced
        // scene.
        director.step();
        state.ResumeTiming();
        director.drawScene(renderer);
    }
    renderer.setDrawThreads(1);
}

void BM_PeakLoadRender480x800(benchmark::State& state) { peakLoadRender(state, eng::Size(480, 800)); }
// Wall time is what shows the gain from 4 or 8 threads, as CPU time would not reflect the work
// shared between them.
BENCHMARK(BM_PeakLoadRender480x800)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PeakLoadRender1080x2340(benchmark::State& state) { peakLoadRender(state, eng::Size(1080, 2340)); }
// Has about 6.6 times the pixels of the smaller frame (2,527,200 against 384,000), measured with
// one thread.
BENCHMARK(BM_PeakLoadRender1080x2340)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
