// Runs the calculate program on a given standard input and checks everything
// it prints and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef CALCULATE_PATH
#error "CALCULATE_PATH must name the calculate program"
#endif

extern char** environ;

namespace {

struct Outcome {
  std::string out, err;
  int status = -1;
  long peakKiB = 0;  // the peak resident memory of the run
};

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// A fresh file in the test's temporary directory; test cases may run in parallel.
std::string tempFile() {
  std::string path = ::testing::TempDir() + "calculate_XXXXXX";
  const int fd = mkstemp(path.data());
  if (fd >= 0) close(fd);
  return path;
}

// Runs calculate with the file `in` as its standard input.
Outcome runCalculateOn(const std::string& in) {
  const std::string out = tempFile(), err = tempFile();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  char path[] = CALCULATE_PATH;
  char* argv[] = {path, nullptr};
  pid_t pid;
  Outcome run;
  const int rc = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot start " << path;
    return run;
  }
  int wstatus = 0;
  struct rusage usage {};
  wait4(pid, &wstatus, 0, &usage);
  run.peakKiB = usage.ru_maxrss;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  run.out = slurp(out);
  run.err = slurp(err);
  for (const std::string& f : {out, err}) std::remove(f.c_str());
  return run;
}

Outcome runCalculate(const std::string& input) {
  const std::string in = tempFile();
  std::ofstream(in, std::ios::binary) << input;
  Outcome run = runCalculateOn(in);
  std::remove(in.c_str());
  return run;
}

const std::string P1 = "Enter the coordinates for Vertex 1\n";
const std::string P2 = "\nEnter the coordinates for Vertex 2\n";
const std::string P3 = "\nEnter the coordinates for Vertex 3\n";
const std::string Prompts = P1 + P2 + P3;

struct Case {
  const char* name;
  std::string input;
  std::string out;  // the whole standard output
  int status;
  const char* err;  // text the one standard-error line must contain; nullptr: no error output
};

const Case cases[] = {
    {"example", "0 0 0\n1 0 0\n1 1 0\n",
     Prompts + "b1 is  -1.000000 0.000000 0.000000\n"
               "b2 is  0.000000 -1.000000 0.000000\n"
               "Normals are 0.000000 0.000000 1.000000\n",
     0, nullptr},
    // Reversed order reverses the normal; the middle component is then the
    // negation of a positive zero.
    {"reversed", "1 1 0\n1 0 0\n0 0 0\n",
     Prompts + "b1 is  0.000000 1.000000 0.000000\n"
               "b2 is  1.000000 0.000000 0.000000\n"
               "Normals are 0.000000 -0.000000 -1.000000\n",
     0, nullptr},
    {"negative zero beside a real component", "0 0 0\n0 1 1\n0 1 0\n",
     Prompts + "b1 is  0.000000 -1.000000 -1.000000\n"
               "b2 is  0.000000 0.000000 1.000000\n"
               "Normals are -1.000000 -0.000000 0.000000\n",
     0, nullptr},
    {"unit length", "0 0 0\n1 0 0\n0 1 1\n",
     Prompts + "b1 is  -1.000000 0.000000 0.000000\n"
               "b2 is  1.000000 -1.000000 -1.000000\n"
               "Normals are 0.000000 -0.707107 0.707107\n",
     0, nullptr},
    // Read and computed in single precision: b1.z shows 8.950001 and the last
    // normal component 0.712847, where double arithmetic gives 8.950000 and 0.712846.
    {"single precision", "5.96 0.88 6.28\n-8.35 8.96 -2.67\n6.45 7.01 0.30\n",
     Prompts + "b1 is  14.310000 -8.080000 8.950001\n"
               "b2 is  -14.800000 1.950000 -2.970000\n"
               "Normals are 0.050891 -0.699471 -0.712847\n",
     0, nullptr},
    {"one line, tabs, signs, exponents, hex", " \t0 +0 0e0 1E0 0x0p0 0. 0x1 1. -0\r\n",
     Prompts + "b1 is  -1.000000 0.000000 0.000000\n"
               "b2 is  0.000000 -1.000000 0.000000\n"
               "Normals are 0.000000 0.000000 1.000000\n",
     0, nullptr},
    {"one number per line, no final newline", "1\n1\n0\n\n\n1\n0\n0\n0\n0\n0",
     Prompts + "b1 is  0.000000 1.000000 0.000000\n"
               "b2 is  1.000000 0.000000 0.000000\n"
               "Normals are 0.000000 -0.000000 -1.000000\n",
     0, nullptr},
    {"numbers run together", "0 0 0 1+0+0 1+1-0",
     Prompts + "b1 is  -1.000000 0.000000 0.000000\n"
               "b2 is  0.000000 -1.000000 0.000000\n"
               "Normals are 0.000000 0.000000 1.000000\n",
     0, nullptr},
    {"collinear", "0 0 0\n1 1 1\n3 3 3\n",
     Prompts + "b1 is  -1.000000 -1.000000 -1.000000\n"
               "b2 is  -2.000000 -2.000000 -2.000000\n",
     1, "line"},
    {"two vertices the same", "1 2 3\n1 2 3\n4 0 2\n",
     Prompts + "b1 is  0.000000 0.000000 0.000000\n"
               "b2 is  -3.000000 2.000000 1.000000\n",
     1, "line"},
    {"all vertices the same", "5 5 5 5 5 5 5 5 5",
     Prompts + "b1 is  0.000000 0.000000 0.000000\n"
               "b2 is  0.000000 0.000000 0.000000\n",
     1, "line"},
    {"area too large for single precision", "0 0 0\n1e20 0 0\n0 1e20 0\n",
     Prompts + "b1 is  -100000002004087734272.000000 0.000000 0.000000\n"
               "b2 is  100000002004087734272.000000 -100000002004087734272.000000 0.000000\n",
     1, "single precision"},
    {"area too small for single precision", "0 0 0\n1e-20 0 0\n0 1e-20 0\n",
     Prompts + "b1 is  -0.000000 0.000000 0.000000\n"
               "b2 is  0.000000 -0.000000 0.000000\n",
     1, "single precision"},
    {"not a number in vertex 2", "0 0 0\n1 x 0\n1 1 0\n", P1 + P2, 1, "vertex 2: expected three numbers, found \"x\""},
    {"number with trailing junk", "0 0 0\n1 0 0\n1 1z 0\n", Prompts, 1,
     "vertex 3: expected three numbers, found \"z\""},
    {"incomplete exponent", "1e 0 0\n", P1, 1, "vertex 1: expected three numbers, found \"1e\""},
    {"nan is refused", "0 0 0\nnan 0 0\n1 1 0\n", P1 + P2, 1, "vertex 2"},
    {"out of range", "0 0 1e39\n", P1, 1, "vertex 1"},
    // The normal's squared length falls among the denormals and loses digits: it would come
    // out as 1.009684, not a unit vector.
    {"normal too small for its length", "0 0 0\n1e-11 0 0\n1e-11 1e-11 0\n",
     Prompts + "b1 is  -0.000000 0.000000 0.000000\nb2 is  0.000000 -0.000000 0.000000\n", 1, "single precision"},
    {"empty input", "", P1, 1, "vertex 1: expected three numbers, but the input ended"},
    {"input ends in vertex 3", "0 0 0\n1 0 0\n1 1\n", Prompts, 1,
     "vertex 3: expected three numbers, but the input ended"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CalculateRun : public ::testing::TestWithParam<Case> {};

TEST_P(CalculateRun, PrintsAndExits) {
  const Case& c = GetParam();
  const Outcome run = runCalculate(c.input);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.status, c.status);
  if (c.err == nullptr) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    EXPECT_EQ(run.err.rfind("calculate: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line expected: " << run.err;
  }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, CalculateRun, ::testing::ValuesIn(cases), caseName);

// Numbers of any length are read in a bounded buffer: the answer is the one the short form of
// the same number gets, and the memory of the run does not grow with the number's length.
// The long inputs are written a piece at a time, so that this process stays small: a child's
// peak resident memory starts from its parent's when it is started.
TEST(CalculateLongNumbers, AnswerAsTheirShortFormInBoundedMemory) {
  constexpr std::size_t kLong = 8 << 20;  // characters of a long run
  struct Piece {
    std::string text;
    std::size_t times = 1;
  };
  const struct {
    const char* name;
    std::vector<Piece> longForm;
    std::string shortForm;
  } cases[] = {
      {"trailing zeros", {{"1."}, {"0", kLong}}, "1"},
      {"leading zeros", {{"0", kLong}, {"2"}}, "2"},
      {"a long fraction scaled back", {{"0."}, {"0", kLong}, {"3e8388609"}}, "3"},
      // Just above the halfway point between two floats it rounds up; the halfway point
      // itself (nothing after the zeros) rounds to even, down.
      {"above a halfway point", {{"16777217."}, {"0", kLong}, {"1"}}, "16777218"},
      {"a halfway point", {{"16777217."}, {"0", kLong}}, "16777216"},
      {"hexadecimal", {{"0x1"}, {"0", kLong}, {"p-33554432"}}, "1"},
      {"too large", {{"1"}, {"0", kLong}}, "1e39"},
      {"so small it is zero", {{"0."}, {"0", kLong}, {"1"}}, "0"},
      {"a long payload of not a number", {{"nan("}, {"a", kLong}, {")"}}, "nan"},
      {"a long payload left open", {{"nan("}, {"a", kLong}}, "nan(aaaaaaaaaaaaaaaa"},
      {"a long number with a broken exponent", {{"1"}, {"0", kLong}, {"e+"}}, "10000000000000000000e+"},
  };
  const std::string rest = " 0 0\n0 1 0\n0 0 1\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = tempFile();
    {
      std::ofstream in(input, std::ios::binary);
      for (const Piece& piece : c.longForm) {
        // In blocks of up to 4096 repeats, so that writing is quick under valgrind too.
        std::string block;
        for (std::size_t n = 0; n < std::min<std::size_t>(piece.times, 4096); ++n) block += piece.text;
        for (std::size_t left = piece.times; left > 0;) {
          const std::size_t repeats = std::min<std::size_t>(left, 4096);
          in.write(block.data(), static_cast<std::streamsize>(repeats * piece.text.size()));
          left -= repeats;
        }
      }
      in << rest;
    }
    const Outcome baseline = runCalculate(c.shortForm + rest);
    const Outcome longRun = runCalculateOn(input);
    std::remove(input.c_str());
    EXPECT_EQ(longRun.out, baseline.out);
    EXPECT_EQ(longRun.status, baseline.status);
    // A message quotes at most the first 20 characters of the number.
    EXPECT_EQ(longRun.err, baseline.err);
    EXPECT_LT(longRun.peakKiB - baseline.peakKiB, 2048)
        << "peak " << longRun.peakKiB << " KiB, " << baseline.peakKiB << " KiB for the short form";
  }
}
}  // namespace
