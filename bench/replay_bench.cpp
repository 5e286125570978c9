// vellomar_replay_bench: how fast recordings replay and how quickly a watched one steps back.
//   Replay/NAME    a straight replay without frames; the counter is game time over real time
//   StepBack/NAME  at the end of a watched recording, one tick back and its frame drawn
// Run it in a directory holding the game's data and recordings/ (scripts/bench-replay does);
// CORPUS_DIR names the test corpus.
#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_world.h"
#include "demo/replay.h"
#include "demo/watcher.h"
#include "game/main.h"

namespace {

// A full-build recording opened and its world started, as the checker does.
struct Opened {
  ReplaySource source;
  std::unique_ptr<Replay> replay;
  bool open(const std::string& path) {
    if (!source.open(path, false)) return false;
    resetWorld();
    seedGameRandom(source.header().seed);
    startWorld(&source.header().maze);
    display();
    replay = std::make_unique<Replay>(source.reader());
    return true;
  }
};

void replayStraight(benchmark::State& state, const std::string& path) {
  ensureBenchWindow();
  long long ticks = 0;
  double seconds = 0;
  for (auto _ : state) {
    Opened opened;
    if (!opened.open(path)) return state.SkipWithError("cannot open the recording");
    const auto start = std::chrono::steady_clock::now();
    opened.replay->begin();
    while (opened.replay->step()) {
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (opened.replay->status() != 0) return state.SkipWithError(opened.replay->verdict(path).c_str());
    ticks += opened.replay->tick();
  }
  state.counters["x_real_time"] = seconds > 0 ? static_cast<double>(ticks) / kTicksPerSecond / seconds : 0;
}

void stepBack(benchmark::State& state, const std::string& path) {
  ensureBenchWindow();
  Opened opened;
  if (!opened.open(path)) return state.SkipWithError("cannot open the recording");
  Watcher watcher(*opened.replay);
  watcher.begin();
  watcher.seek(1LL << 40);  // to the end, keeping states on the way
  if (opened.replay->status() != 0) return state.SkipWithError(opened.replay->verdict(path).c_str());
  const long long end = opened.replay->tick();
  state.counters["minutes"] = static_cast<double>(end) / kTicksPerSecond / 60;
  for (auto _ : state) {
    watcher.seek(end - 1);
    display();
    glFinish();
    state.PauseTiming();
    watcher.seek(end);
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> recordings = {"recordings/shipped.rec", "recordings/labyrinth-500.rec"};
  for (const auto& entry : std::filesystem::directory_iterator(CORPUS_DIR))
    if (entry.path().extension() == ".rec" && entry.path().stem().string().rfind("reduced", 0) != 0)
      recordings.push_back(entry.path().string());
  for (const std::string& path : recordings)
    benchmark::RegisterBenchmark(("Replay/" + std::filesystem::path(path).stem().string()).c_str(), replayStraight,
                                 path)
        ->Unit(benchmark::kMillisecond);
  for (const char* path : {"recordings/shipped.rec", "recordings/labyrinth-500.rec"})
    benchmark::RegisterBenchmark(("StepBack/" + std::filesystem::path(path).stem().string()).c_str(), stepBack,
                                 std::string(path))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
