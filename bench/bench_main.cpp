// vellomar_bench: how fast the game draws, ticks and starts, for the shipped maze, generated
// labyrinths of 25, 100, 250 and 500 cells square, and 500 by 500 mazes of scattered walls and
// of one open hall, and 500 by 500 open fields full of orbs, freezers or teleporters. Run it in a directory holding the
// game's data (scripts/bench does). After the usual table it prints every figure beside its reference from the same
// run, and whether the performance goals hold.
//   vellomar_bench [--loop-seconds=N] [benchmark flags, e.g. --benchmark_filter=Frame/500]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "benchmarks.h"

namespace {
using Run = benchmark::BenchmarkReporter::Run;

// Prints the usual console table as runs arrive, keeps one run per benchmark name, and after all
// of them prints each figure against its reference and the goal lines.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Coloured only on a terminal, so that saved output stays plain text.
  SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // A later batch under the same function name replaces the stored run.
    for (const Run& run : runs)
      // Repeated benchmarks are judged by their fastest repetition, the least disturbed one.
      if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "min"))
        results_[run.run_name.function_name] = run;
  }

  // The ratio and goal lines come only after every benchmark has run, because each line looks up
  // other runs by name.
  void Finalize() override {
    ConsoleReporter::Finalize();
    printRatios();
    printGoals();
  }

 private:
  // Returns null for a benchmark that was filtered out or failed; every caller checks before
  // dereferencing.
  const Run* find(const std::string& name) const {
    auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
  }
  // In the benchmark's own unit: milliseconds for frames, nanoseconds for Tick.
  double time(const Run& run) const { return run.GetAdjustedRealTime(); }
  double counter(const Run& run, const char* name) const {
    auto found = run.counters.find(name);
    // A counter the run did not set reads as 0.
    return found == run.counters.end() ? 0 : found->second.value;
  }

  // "Frame/500/fp/fog:1/tex:1" -> maze "500", rest "fp/fog:1/tex:1".
  static bool split(const std::string& name, std::string& kind, std::string& maze, std::string& rest) {
    const size_t a = name.find('/');
    if (a == std::string::npos) return false;
    // With no second slash the maze runs to the end and rest is empty: "Startup/500" gives kind
    // "Startup", maze "500", rest "". A name with no slash, such as "EmptyFrame", returns false
    // and is skipped by callers.
    const size_t b = name.find('/', a + 1);
    kind = name.substr(0, a);
    maze = name.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    rest = b == std::string::npos ? "" : name.substr(b + 1);
    return true;
  }

  void printRatios() {
    auto& out = GetOutputStream();
    const Run* empty = find("EmptyFrame");
    const Run* fill = find("FillFrame");
    out << "\nEach figure beside its reference, from this run\n";
    char line[256];
    if (empty) {
      std::snprintf(line, sizeof line, "  %-32s %7.3f ms  (clear and swap: the reference for frames)\n", "EmptyFrame",
                    time(*empty));
      out << line;
    }
    if (fill) {
      std::snprintf(line, sizeof line, "  %-32s %7.3f ms  (one lit, textured, fogged pass over the window)\n",
                    "FillFrame", time(*fill));
      out << line;
    }
    // Lines come out in the map's alphabetical order of names, not in run order.
    for (const auto& [name, run] : results_) {
      std::string kind, maze, rest;
      if (!split(name, kind, maze, rest)) continue;
      // The same benchmark on the shipped maze: "Frame/500/fp/fog:1/tex:1" gives
      // "Frame/default/fp/fog:1/tex:1", and "Tick/500" gives "Tick/default".
      const std::string defaultName = kind + "/default" + (rest.empty() ? "" : "/" + rest);
      const Run* base = find(defaultName);
      // The default maze gets no ratio against itself.
      std::string vsDefault = base && maze != "default" ? formatRatio(time(run) / time(*base)) : "";
      if (kind == "Frame" && empty) {
        std::snprintf(
            line, sizeof line, "  %-32s %7.3f ms  %6.2fx empty frame; views: worst %5.2fx, median %5.2fx  %s\n",
            name.c_str(), time(run), time(run) / time(*empty), counter(run, "worst_ms") / time(*empty),
            counter(run, "median_ms") / time(*empty), vsDefault.empty() ? "" : (vsDefault + " default").c_str());
        out << line;
        // The first line was printed just above. This second line, or nothing when there is no
        // fill pass, is printed by the shared output at the end of the loop.
        if (fill)
          std::snprintf(line, sizeof line,
                        "  %-32s %10s %6.2fx fill pass; views: worst %5.2fx, 90th percentile %5.2fx, median %5.2fx\n",
                        "", "", time(run) / time(*fill), counter(run, "worst_ms") / time(*fill),
                        counter(run, "p90_ms") / time(*fill), counter(run, "median_ms") / time(*fill));
        else
          line[0] = '\0';
      } else if (kind == "DirectFrame") {
        // The same views drawn directly, beside the game's frame (recorded after a slow frame).
        const Run* own = find("Frame/" + maze + "/" + rest);
        // The second ratio is the game's median view over the direct one, so above 1x the recorded
        // frame is slower. It shows 0 when either figure is missing.
        const double median = counter(run, "median_ms");
        std::snprintf(line, sizeof line, "  %-32s median view %6.2fx fill pass; the game's frame %5.2fx this\n",
                      name.c_str(), fill ? median / time(*fill) : 0.0,
                      own && median > 0 ? counter(*own, "median_ms") / median : 0.0);
      } else if (kind == "WholeFrame") {
        // Shows how much culling saves: for example, 12 ms against a culled 2 ms shows 6.0x.
        const Run* culled = find("Frame/" + maze + "/" + rest);
        std::snprintf(line, sizeof line, "  %-32s %7.3f ms  %6.1fx the culled frame  %s\n", name.c_str(), time(run),
                      culled ? time(run) / time(*culled) : 0.0,
                      vsDefault.empty() ? "" : (vsDefault + " default").c_str());
      } else if (kind == "Loop") {
        // The percentage is 100 * ticks / ref: 58.8 ticks/s against a reference of 60 shows 98.0%.
        const double ticks = counter(run, "ticks_per_s"), ref = counter(run, "ref_ticks_per_s");
        std::string ofDefault;
        if (base && maze != "default")
          ofDefault = formatRatio(ticks / counter(*base, "ticks_per_s")) + " default's ticks/s";
        const double framed = counter(run, "framed_ticks_per_s"), refFramed = counter(run, "ref_framed_ticks_per_s");
        std::snprintf(line, sizeof line,
                      "  %-32s %6.1f ticks/s %5.1f%% of empty-frame loop (%.1f); %6.1f fps (empty loop %.1f); "
                      "ticks shown %5.1f/s %5.1f%% of empty loop (%.1f)  %s\n",
                      name.c_str(), ticks, 100 * ticks / ref, ref, counter(run, "fps"), counter(run, "ref_fps"), framed,
                      refFramed > 0 ? 100 * framed / refFramed : 0.0, refFramed, ofDefault.c_str());
        // When the loop also ran with direct frames, the main line is printed here and the buffer
        // is reused for the direct line.
        if (const double direct = counter(run, "direct_ticks_per_s"); direct > 0) {
          out << line;
          std::snprintf(line, sizeof line,
                        "  %-32s %6.1f ticks/s %5.1f%% of empty-frame loop; %6.1f fps  (frames drawn directly)\n", "",
                        direct, 100 * direct / ref, counter(run, "direct_fps"));
        }
      } else {
        // Any unit other than nanoseconds is labelled "ms".
        const char* unit = run.time_unit == benchmark::kNanosecond ? "ns" : "ms";
        std::snprintf(line, sizeof line, "  %-32s %9.3f %s  %s\n", name.c_str(), time(run), unit,
                      vsDefault.empty() ? "" : (vsDefault + " default").c_str());
      }
      out << line;
    }
  }

  // Two decimals: a ratio of 1.234 prints as "1.23x".
  static std::string formatRatio(double ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ratio);
    return text;
  }

  void goal(const char* what, const Run* a, const Run* b, double value, bool holds) {
    // A goal whose runs are missing prints nothing, so filtering benchmarks removes their goal
    // lines instead of failing them.
    if (!a || !b) return;
    char line[256];
    std::snprintf(line, sizeof line, "  %-4s %-72s %.3f\n", holds ? "ok" : "MISS", what, value);
    GetOutputStream() << line;
  }

  void printGoals() {
    GetOutputStream() << "\nGoals\n";
    // Every view and setting of the goal mazes: a later frame against the fill pass, the game
    // loop's ticks and shown ticks against the empty-frame loop's.
    const Run* fill = find("FillFrame");
    int frameMisses = 0, loopMisses = 0, frameGoals = 0, loopGoals = 0;
    for (const auto& [name, run] : results_) {
      std::string kind, maze, rest;
      if (!split(name, kind, maze, rest)) continue;
      // Dense fields get only a median-frame goal and a tick goal, and neither counts in the
      // totals printed below.
      if (isDenseMaze(maze)) {
        // Fields full of elements: against the fill pass, and the loop's ticks.
        if (kind == "Frame" && fill) {
          // For example, a median view of 3.0 ms against a 2.0 ms fill pass gives 1.5, which
          // holds.
          const double median = counter(run, "median_ms") / time(*fill);
          goal(("median view <= 2x fill pass, " + maze + " " + rest).c_str(), &run, fill, median, median <= 2);
        } else if (kind == "Loop") {
          const double ticks = counter(run, "ticks_per_s") / counter(run, "ref_ticks_per_s");
          // The run is passed twice because its reference is its own ref_ticks_per_s counter.
          goal(("ticks/s >= 98% of empty-frame loop, " + maze + " " + rest).c_str(), &run, &run, ticks, ticks >= 0.98);
        }
        continue;
      }
      // Other sizes, such as 25, 100 and 250, appear only in the ratios, with no goals.
      if (!isGoalMaze(maze)) continue;
      if (kind == "Frame" && fill) {
        // Walls and floor: close to one pass over the window.
        const double p90 = counter(run, "p90_ms") / time(*fill), median = counter(run, "median_ms") / time(*fill);
        goal(("90th percentile view <= 1.6x fill pass, " + maze + " " + rest).c_str(), &run, fill, p90, p90 <= 1.6);
        goal(("median view <= 1.3x fill pass, " + maze + " " + rest).c_str(), &run, fill, median, median <= 1.3);
        frameGoals += 2;
        // Each failed comparison converts to 1, so one frame can add 0, 1 or 2 misses.
        frameMisses += (p90 > 1.6) + (median > 1.3);
      } else if (kind == "Loop") {
        const double ticks = counter(run, "ticks_per_s") / counter(run, "ref_ticks_per_s");
        const double shown = counter(run, "framed_ticks_per_s") / counter(run, "ref_framed_ticks_per_s");
        goal(("ticks/s >= 98% of empty-frame loop, " + maze + " " + rest).c_str(), &run, &run, ticks, ticks >= 0.98);
        goal(("ticks shown >= 90% of empty-frame loop, " + maze + " " + rest).c_str(), &run, &run, shown, shown >= 0.9);
        loopGoals += 2;
        loopMisses += (ticks < 0.98) + (shown < 0.9);
      } else if (kind == "Recording") {
        const double share = counter(run, "recorded_tick_ratio");
        goal(("recorded ticks/s >= 98% of the game's, " + maze + " " + rest).c_str(), &run, &run, share, share >= 0.98);
      }
    }
    char line[160];
    std::snprintf(line, sizeof line, "  frame goals held: %d of %d; loop goals held: %d of %d\n\n",
                  frameGoals - frameMisses, frameGoals, loopGoals - loopMisses, loopGoals);
    GetOutputStream() << line;
    for (const char* view : {"fp", "map"}) {
      // The 500 labyrinth's loop against the default maze's, with fog and textures on, for each
      // view.
      const Run* big = find(std::string("Loop/500/") + view + "/fog:1/tex:1");
      const Run* base = find(std::string("Loop/default/") + view + "/fog:1/tex:1");
      if (big && base) {
        const double share = counter(*big, "ticks_per_s") / counter(*base, "ticks_per_s");
        goal((std::string("ticks/s of 500 >= 98% of default, ") + view).c_str(), big, base, share, share >= 0.98);
      }
    }
    for (const auto& [name, run] : results_) {
      std::string kind, maze, rest;
      if (!split(name, kind, maze, rest) || kind != "Frame" || maze != "500") continue;
      const Run* base = find("Frame/default/" + rest);
      if (!base) continue;
      // For example, 2.4 ms against 2.0 ms gives exactly 1.2, which holds, since the bound is
      // inclusive.
      const double ratio = time(run) / time(*base);
      goal(("later frame of 500 <= 1.2x default, " + rest).c_str(), &run, base, ratio, ratio <= 1.2);
    }
    const Run* bigStart = find("Startup/500");
    const Run* start = find("Startup/default");
    if (bigStart && start)
      goal("start-up of 500 <= 4x default", bigStart, start, time(*bigStart) / time(*start),
           time(*bigStart) <= 4 * time(*start));
    const Run* bigTick = find("Tick/500");
    const Run* tickRun = find("Tick/default");
    if (bigTick && tickRun)
      goal("one tick of 500 <= 1.2x default", bigTick, tickRun, time(*bigTick) / time(*tickRun),
           time(*bigTick) <= 1.2 * time(*tickRun));
    double peak = 0;
    const Run* any = nullptr;
    for (const auto& [name, run] : results_)
      if ((name.rfind("Startup/500", 0) == 0 || name.rfind("Loop/500/", 0) == 0)) {
        peak = std::max(peak, counter(run, "peak_rss_MB"));
        // Any run will do as the goal's run; it only has to be non-null so the line prints.
        any = &run;
      }
    // If no matching run was stored, any is null and no line is printed.
    goal("peak resident memory of 500 < 300 MB", any, any, peak, peak < 300);
  }

  // Keyed by full benchmark name; std::map keeps the names sorted.
  std::map<std::string, Run> results_;
};
}  // namespace

int main(int argc, char** argv) {
  double loopSeconds = 3.0;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    // The flag is taken out before the library parses the arguments, so it is not reported as
    // unrecognised. A value that is not a number reads as 0.
    if (std::strncmp(argv[i], "--loop-seconds=", 15) == 0)
      loopSeconds = std::atof(argv[i] + 15);
    else
      args.push_back(argv[i]);
  }
  int count = static_cast<int>(args.size());
  // Keeps the argv convention of a null entry after the last argument.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  // Any argument the library did not consume ends the program with status 1.
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  const std::vector<std::string> mazes{"default",   "25",       "100",      "250",          "500",
                                       "walls-500", "hall-500", "orbs-500", "freezers-500", "teleporters-500"};
  // Registration order is the order benchmarks run in; frames are registered before processes.
  registerFrameBenchmarks(mazes);
  registerProcessBenchmarks(mazes, loopSeconds);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
