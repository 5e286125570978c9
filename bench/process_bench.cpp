/*
 * Measures the game from outside by running the probe program in a child process, once per
 * measurement, and reading the "key value" lines it prints. Startup timing uses the probe's
 * reported first-frame time. The game-loop benchmarks alternate an empty-frame reference run and a
 * game run, plus a direct run on dense mazes. The recording benchmarks alternate a plain game run
 * and a recorded run. Each benchmark sets its manual iteration time from the probe's figures and
 * averages its sums over the rounds into counters.
 */
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_world.h"
#include "benchmarks.h"

namespace {
// The startup benchmark subtracts this value from the probe's "first-frame-ns", so both processes
// must read the same monotonic clock.
long long monotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs vellomar_probe in `directory` and returns the "key value" lines it printed.
std::map<std::string, double> runProbe(const std::string& directory, const std::vector<std::string>& args) {
  // out[0] is the read end and out[1] the write end.
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  // In the child, stdout goes into the pipe. Both original ends are closed so that the parent sees
  // end of file once the child exits. A failed chdir or execv exits with 127, which the parent
  // reports as a failure.
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    if (chdir(directory.c_str()) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(PROBE_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(PROBE_PATH, argv.data());
    _exit(127);
  }
  // The parent must close its copy of the write end, or read would never return 0 and the loop
  // would block.
  close(out[1]);
  std::string text;
  char buffer[4096];
  // Reading stops at end of file (0) or on an error (-1).
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A nonzero exit or a death by signal throws, with whatever the probe printed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("vellomar_probe failed in " + directory + ": " + text);
  std::map<std::string, double> values;
  std::istringstream lines(text);
  std::string key;
  double value;
  while (lines >> key >> value) values[key] = value;
  return values;
}

// The iteration time includes fork, exec and start-up. For example, started at 1000000000 ns with
// a first-frame-ns of 1250000000 gives 0.25 s. The peak RSS is kept in MB as kB / 1024 over all
// iterations.
void startup(benchmark::State& state, const std::string& name) {
  const BenchMaze& maze = benchMaze(name);
  double peakMb = 0;
  for (auto _ : state) {
    const long long started = monotonicNs();
    const auto values = runProbe(maze.directory, {"first-frame"});
    state.SetIterationTime((values.at("first-frame-ns") - started) / 1e9);
    peakMb = std::max(peakMb, values.at("peak-rss-kb") / 1024.0);
  }
  state.counters["peak_rss_MB"] = peakMb;
}

struct LoopSettings {
  bool map, fog, textures;
};

// The probe's arguments for a loop of `seconds` with `frames` (game, empty or recorded).
std::vector<std::string> loopArgs(double seconds, const char* frames, LoopSettings settings) {
  // std::to_string writes six decimals, so 2.5 seconds becomes "2.500000".
  return {"loop",
          std::to_string(seconds),
          frames,
          settings.map ? "map" : "fp",
          settings.fog ? "1" : "0",
          settings.textures ? "1" : "0"};
}

// The game loop and the empty-frame loop take turns, so both see the same machine load. The
// reported time is the game loop's mean time from one frame to the next. On the fields the game
// with its frames drawn directly (no tick while a frame is sent) takes its turn as well.
void gameLoop(benchmark::State& state, const std::string& name, LoopSettings settings, double seconds) {
  const BenchMaze& maze = benchMaze(name);
  auto args = [&](const char* frames) { return loopArgs(seconds, frames, settings); };
  // These are sums over the rounds, and they are divided by rounds after the loop.
  double ticks = 0, fps = 0, refTicks = 0, refFps = 0, framed = 0, refFramed = 0, peakMb = 0;
  double directTicks = 0, directFps = 0;
  int rounds = 0;
  for (auto _ : state) {
    // The direct run happens only on dense mazes, so directFps stays 0 elsewhere and the test
    // below leaves out the direct counters.
    if (isDenseMaze(name)) {
      const auto direct = runProbe(maze.directory, args("direct"));
      directTicks += direct.at("ticks-per-s");
      directFps += direct.at("frames-per-s");
    }
    const auto reference = runProbe(maze.directory, args("empty"));
    const auto game = runProbe(maze.directory, args("game"));
    refTicks += reference.at("ticks-per-s");
    refFps += reference.at("frames-per-s");
    ticks += game.at("ticks-per-s");
    fps += game.at("frames-per-s");
    refFramed += reference.at("framed-ticks-per-s");
    framed += game.at("framed-ticks-per-s");
    peakMb = std::max(peakMb, game.at("peak-rss-kb") / 1024.0);
    ++rounds;
    // The iteration time is one game frame's period; for example, 50 frames a second gives 0.02 s.
    state.SetIterationTime(1.0 / game.at("frames-per-s"));
  }
  state.counters["ticks_per_s"] = ticks / rounds;
  state.counters["ref_ticks_per_s"] = refTicks / rounds;
  if (directFps > 0) {
    state.counters["direct_ticks_per_s"] = directTicks / rounds;
    state.counters["direct_fps"] = directFps / rounds;
  }
  // A ratio of sums equals the ratio of means because both sums cover the same rounds; for
  // example, 110 / 120 gives 0.917.
  state.counters["tick_ratio"] = ticks / refTicks;
  state.counters["fps"] = fps / rounds;
  state.counters["ref_fps"] = refFps / rounds;
  state.counters["framed_ticks_per_s"] = framed / rounds;
  state.counters["ref_framed_ticks_per_s"] = refFramed / rounds;
  state.counters["peak_rss_MB"] = peakMb;
}
// What recording costs the game: the game and the game as vellomar-demo records it take turns,
// and their ticks are compared.
void recordingCost(benchmark::State& state, const std::string& name, LoopSettings settings, double seconds) {
  const BenchMaze& maze = benchMaze(name);
  auto args = [&](const char* frames) { return loopArgs(seconds, frames, settings); };
  double ticks = 0, recordedTicks = 0;
  int rounds = 0;
  for (auto _ : state) {
    // Which runs first changes from round to round, so that a load that comes and goes falls on
    // both alike.
    const bool gameFirst = rounds % 2 == 0;
    const auto first = runProbe(maze.directory, args(gameFirst ? "game" : "recorded"));
    const auto second = runProbe(maze.directory, args(gameFirst ? "recorded" : "game"));
    const auto& game = gameFirst ? first : second;
    const auto& recorded = gameFirst ? second : first;
    ticks += game.at("ticks-per-s");
    recordedTicks += recorded.at("ticks-per-s");
    ++rounds;
    state.SetIterationTime(1.0 / recorded.at("frames-per-s"));
  }
  state.counters["ticks_per_s"] = ticks / rounds;
  state.counters["recorded_ticks_per_s"] = recordedTicks / rounds;
  // A value below 1 means the recorded game ran fewer ticks a second than the plain game.
  state.counters["recorded_tick_ratio"] = recordedTicks / ticks;
}
}  // namespace

void registerProcessBenchmarks(const std::vector<std::string>& mazes, double loopSeconds) {
  // Each maze's startup benchmark runs one iteration per registration, in milliseconds of manual
  // time, and is passed to fastestOf with 5.
  for (const std::string& maze : mazes)
    fastestOf(benchmark::RegisterBenchmark(("Startup/" + maze).c_str(), startup, maze)
                  ->Unit(benchmark::kMillisecond)
                  ->UseManualTime()
                  ->Iterations(1),
              5);
  // The name looks like "Loop/NAME/fp/fog:1/tex:1". Goal mazes run 1 iteration and the others run
  // 2.
  auto loop = [&](const std::string& maze, LoopSettings s) {
    const std::string name = "Loop/" + maze + "/" + (s.map ? "map" : "fp") + "/fog:" + (s.fog ? "1" : "0") +
                             "/tex:" + (s.textures ? "1" : "0");
    benchmark::RegisterBenchmark(name.c_str(), gameLoop, maze, s, loopSeconds)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(isGoalMaze(maze) ? 1 : 2);
  };
  // Only goal mazes are measured for recording, in both views with fog and textures on. Four
  // iterations give each order of runs two turns.
  for (const std::string& maze : mazes)
    if (isGoalMaze(maze))
      for (bool map : {false, true})
        benchmark::RegisterBenchmark(("Recording/" + maze + "/" + (map ? "map" : "fp")).c_str(), recordingCost, maze,
                                     LoopSettings{map, true, true}, loopSeconds)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(4);
  // Other mazes get only the first-person loop with fog and textures, plus the map view on dense
  // mazes. Goal mazes get all eight combinations of view, fog and textures.
  for (const std::string& maze : mazes) {
    if (!isGoalMaze(maze)) {
      loop(maze, {false, true, true});
      if (isDenseMaze(maze)) loop(maze, {true, true, true});
      continue;
    }
    for (bool map : {false, true})
      for (bool fog : {false, true})
        for (bool textures : {false, true}) loop(maze, {map, fog, textures});
  }
}
