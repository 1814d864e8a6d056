// A frame of a greedy arcade game, its update and its drawing, with each renderer and at a phone's
// size. The graphics card's renderer needs an X display with OpenGL:
//   xvfb-run -s "-screen 0 1280x1024x24" build-release/melonade_bench --benchmark_filter=GreedyArcadeFrame
// Real time is the frame's wall time; CPU time is the main thread's.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "app/ProcessReset.h"
#include "eng/app/Backend.h"
#include "eng/app/Director.h"
#include "eng/render/GpuRenderer.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"

namespace {

enum RendererArg { kSoftware = 0, kGpu = 1 };

// Arguments: the renderer, the frame's width and height.
void BM_GreedyArcadeFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    resetProcessState();
    harness::RunOptions options = bench::headlessOptions(3);
    options.mode = GAME_MODE_ARCADE;
    options.bot = harness::BotKind::GREEDY;
    options.frameSize = eng::Size(static_cast<float>(width), static_cast<float>(height));
    auto run = std::make_unique<harness::HeadlessRun>(options);
    std::string error;
    if (!run->start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::unique_ptr<eng::GpuRenderer> gpu;
    if (state.range(0) == kGpu) {
        gpu = eng::GpuRenderer::createOffscreen(width, height);
        if (!gpu) {
            state.SkipWithError("no accelerated SDL renderer (run under xvfb-run or on a desktop)");
            return;
        }
    }
    eng::Renderer& renderer = gpu ? static_cast<eng::Renderer&>(*gpu) : run->backend().getRenderer();
    // Past the ready countdown, into a game in full flow.
    run->runFrames(10 * 60);
    eng::Director& director = eng::Director::getInstance();
    for (auto _ : state) {
        run->runFrames(1);
        director.drawScene(renderer);
    }
    state.counters["running"] = GameControl::isGameRunning() ? 1 : 0;
    // The whole process's peak: read it from a run of this one case.
    state.counters["peakRssMB"] = bench::peakRssMb();
    run.reset();
    gpu.reset();
    resetProcessState();
}
BENCHMARK(BM_GreedyArcadeFrame)
    ->ArgNames({"gpu", "w", "h"})
    ->Args({kSoftware, 480, 800})
    ->Args({kGpu, 480, 800})
    ->Args({kSoftware, 1170, 2532})
    ->Args({kGpu, 1170, 2532})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
