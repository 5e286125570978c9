#include <GL/freeglut.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "bench_world.h"
#include "benchmarks.h"
#include "game/frame_state.h"
#include "game/main.h"

namespace {
struct FrameSettings {
  bool map, fog, textures;
};

std::string settingsName(FrameSettings s) {
  return std::string(s.map ? "map" : "fp") + "/fog:" + (s.fog ? "1" : "0") + "/tex:" + (s.textures ? "1" : "0");
}

void buildFrame(benchmark::State& state, const std::string& name) {
  ensureBenchWindow();
  const BenchMaze& maze = benchMaze(name);
  for (auto _ : state) {
    state.PauseTiming();
    loadBenchMaze(maze);
    glFinish();
    state.ResumeTiming();
    display();
    glFinish();
  }
}

// Draws a frame from each viewpoint in turn, as often as the benchmark asks, and counts each
// viewpoint's fastest frame (the least disturbed) for the worst, the 90th percentile and the
// median view.
void timeViews(benchmark::State& state, const std::vector<Viewpoint>& points) {
  std::vector<double> fastest(points.size(), 1e300);
  size_t next = 0;
  for (auto _ : state) {
    const size_t k = next++ % points.size();
    standAt(points[k]);
    const auto start = std::chrono::steady_clock::now();
    display();
    glFinish();
    fastest[k] = std::min(fastest[k],
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  fastest.erase(std::remove(fastest.begin(), fastest.end(), 1e300), fastest.end());
  if (fastest.empty()) return;
  std::sort(fastest.begin(), fastest.end());
  state.counters["worst_ms"] = fastest.back();
  state.counters["p90_ms"] = fastest[fastest.size() * 9 / 10];
  state.counters["median_ms"] = fastest[fastest.size() / 2];
}

// Every viewpoint is drawn equally often, so the time is the average over them.
void laterFrame(benchmark::State& state, const std::string& name, FrameSettings settings) {
  const BenchMaze& maze = benchMaze(name);
  buildBenchMaze(maze);
  mapView = settings.map;
  fogOn = settings.fog;
  texturesOn = settings.textures;
  const auto& points = viewpointsOf(maze);
  // Once round untimed, so the renderer has made its shaders for these settings.
  for (const Viewpoint& point : points) {
    standAt(point);
    display();
  }
  glFinish();
  timeViews(state, points);
}

// The same frames with every cell of the grid visited and drawn: what the culling saves.
void wholeFrame(benchmark::State& state, const std::string& name) {
  setFrameShortcuts(kNoFrameShortcuts);
  laterFrame(state, name, {false, true, true});
  setFrameShortcuts({});
}

// The same frames drawn call by call instead of recorded into lists and sent once whole.
void directFrame(benchmark::State& state, const std::string& name) {
  FrameShortcuts shortcuts;
  shortcuts.recordedFrame = false;
  setFrameShortcuts(shortcuts);
  laterFrame(state, name, {false, true, true});
  setFrameShortcuts({});
}

void emptyFrame(benchmark::State& state) {
  ensureBenchWindow();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
    glFinish();
  }
}

// One window-filling pass, lit, textured and fogged like the floor: what any frame that covers
// the window must at least cost, the reference for frames full of elements.
void fillFrame(benchmark::State& state) {
  ensureBenchWindow();
  enableFog();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureWall);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0), glVertex3f(-1, -1, 0);
    glTexCoord2f(1, 0), glVertex3f(1, -1, 0);
    glTexCoord2f(1, 1), glVertex3f(1, 1, 0);
    glTexCoord2f(0, 1), glVertex3f(-1, 1, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glutSwapBuffers();
    glFinish();
  }
  glDisable(GL_FOG);
}

// One step along the heading from bird 1's perch, which stays inside the perch cell, so every
// maze gives the same step; the bird beside the player flies, the three ottos wander.
void tick(benchmark::State& state, const std::string& name) {
  buildBenchMaze(benchMaze(name));
  standAt({perchCells[1][0], perchCells[1][1], 0});
  const viewer onThePerch = camera;
  for (auto _ : state) {
    camera = onThePerch;
    flags[kForwardRequest] = 1;
    runTick();
  }
}
}  // namespace

benchmark::internal::Benchmark* fastestOf(benchmark::internal::Benchmark* b, int repetitions) {
  return b->Repetitions(repetitions)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

void registerFrameBenchmarks(const std::vector<std::string>& mazes) {
  // Every view and fog and texture setting on the mazes the frame goals are set for; the usual
  // ones elsewhere.
  std::vector<FrameSettings> everyView,
      usualViews{
          {false, false, false}, {false, true, false}, {false, false, true}, {false, true, true}, {true, true, true}};
  for (bool map : {false, true})
    for (bool fog : {false, true})
      for (bool textures : {false, true}) everyView.push_back({map, fog, textures});
  fastestOf(benchmark::RegisterBenchmark("EmptyFrame", emptyFrame)->Unit(benchmark::kMillisecond), 3);
  fastestOf(benchmark::RegisterBenchmark("FillFrame", fillFrame)->Unit(benchmark::kMillisecond)->Iterations(64), 3);
  for (const std::string& maze : mazes)
    fastestOf(benchmark::RegisterBenchmark(("BuildFrame/" + maze).c_str(), buildFrame, maze)
                  ->Unit(benchmark::kMillisecond)
                  ->Iterations(maze == "default" ? 20 : 5),
              3);
  // Four rounds of the viewpoints.
  for (const std::string& maze : mazes)
    for (FrameSettings settings : isGoalMaze(maze) ? everyView : usualViews)
      fastestOf(benchmark::RegisterBenchmark(("Frame/" + maze + "/" + settingsName(settings)).c_str(), laterFrame, maze,
                                             settings)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(128),
                3);
  for (const std::string& maze : mazes)
    fastestOf(benchmark::RegisterBenchmark(("DirectFrame/" + maze + "/fp/fog:1/tex:1").c_str(), directFrame, maze)
                  ->Unit(benchmark::kMillisecond)
                  ->Iterations(128),
              3);
  for (const std::string& maze : mazes)
    benchmark::RegisterBenchmark(("WholeFrame/" + maze + "/fp/fog:1/tex:1").c_str(), wholeFrame, maze)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kViewpoints);
  for (const std::string& maze : mazes)
    fastestOf(benchmark::RegisterBenchmark(("Tick/" + maze).c_str(), tick, maze)->Unit(benchmark::kNanosecond), 9);
}
