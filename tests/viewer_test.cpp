// The player's eye: placement, steps, turns, rollbacks and jumps. Expected values are what
// single-precision storage gives with pi taken as 3.14 in the heading (cos and sin taken in
// float of the float-rounded radians).
#include "game/viewer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace {

// One row's expected result: every value the viewer's getters expose, with current and next as
// cells and currentEyes and nextEyes as the x, y pair recorded by the last step.
struct ViewerState {
  float eyes[3], lookAt[3], angle;
  int current[2], next[2];
  float currentEyes[2], nextEyes[2];
};

ViewerState stateOf(const viewer& v) {
  // The braces follow the order of ViewerState's fields, so reordering the struct means reordering
  // the getters here.
  return {{v.getEyesX(), v.getEyesY(), v.getEyesZ()},
          {v.getLookAtX(), v.getLookAtY(), v.getLookAtZ()},
          v.getAngle(),
          {v.getCurrentPositionX(), v.getCurrentPositionY()},
          {v.getNextPositionX(), v.getNextPositionY()},
          {v.getCurrentEyesX(), v.getCurrentEyesY()},
          {v.getNextEyesX(), v.getNextEyesY()}};
}

void repeat(int n, const std::function<void()>& step) {
  for (int i = 0; i < n; ++i) step();
}

// From the centre of cell (10, 20), turned to 45 degrees, four steps: the last one leaves
// (50.37783, 100.37952) in cell (10, 20) for (49.67044, 99.6727) in cell (9, 19).
void fourStepsAt45(viewer& v) {
  // Eighteen left turns of 2.5 degrees each give 45 (18 × 2.5 = 45).
  v.initialize(10, 20);
  repeat(18, [&] { v.turnLeft(); });
  repeat(4, [&] { v.moveForward(); });
}

// act runs on a value-initialised viewer; the name also becomes the test's name.
struct ViewerCase {
  const char* name;
  std::function<void(viewer&)> act;
  ViewerState expected;
};
// Test listings show the case's name, not its bytes.
void PrintTo(const ViewerCase& c, std::ostream* out) { *out << c.name; }

// Cell (c, r) has its centre at (5c + 2.5, 5r + 2.5): cell (10, 20) gives (52.5, 102.5) and cell
// (3, 4) gives (17.5, 22.5).
const ViewerCase kCases[] = {
    {"untouched viewer is all zero", [](viewer&) {}, {{0, 0, 0}, {0, 0, 0}, 0, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {"initialize stands on the cell centre looking along -x",
     [](viewer& v) { v.initialize(10, 20); },
     {{52.5f, 102.5f, 5}, {47.5f, 102.5f, 5}, 0, {10, 20}, {0, 0}, {0, 0}, {0, 0}}},
    {"three steps cross into the next row",
     [](viewer& v) {
       v.initialize(10, 20);
       // Each step moves one unit, so x goes 52.5, 51.5, 50.5, 49.5; the last step passes 50, cell
       // 10's lower edge, so the next cell is 9 and the eyes before that step, 50.5, are recorded.
       repeat(3, [&] { v.moveForward(); });
     },
     {{49.5f, 102.5f, 5}, {48.5f, 102.5f, 5}, 0, {10, 20}, {9, 20}, {50.5f, 102.5f}, {49.5f, 102.5f}}},
    {"left then right turns back to heading 0, five units ahead",
     [](viewer& v) {
       v.initialize(10, 20);
       v.turnLeft();
       v.turnRight();
     },
     {{52.5f, 102.5f, 5}, {47.5f, 102.5f, 5}, 0, {10, 20}, {0, 0}, {0, 0}, {0, 0}}},
    {"144 left turns reach 360 degrees, not quite heading 0",
     [](viewer& v) {
       v.initialize(10, 20);
       // 144 × 2.5 = 360 degrees, which is 6.28 radians with pi as 3.14, not a whole turn; the
       // look-at is the eye minus 5 × (cos, sin), so x = 52.5 − 4.99997 and y = 102.5 + 0.0159.
       repeat(144, [&] { v.turnLeft(); });
     },
     // cos(6.28f) = 0.99999493, sin(6.28f) = -0.0031850920
     {{52.5f, 102.5f, 5}, {47.500027f, 102.51592f, 5}, 360, {10, 20}, {0, 0}, {0, 0}, {0, 0}}},
    {"a step at 45 degrees records both cells and both eyes",
     fourStepsAt45,
     {{49.67044f, 99.6727f, 5},
      {48.96305f, 98.965874f, 5},
      45,
      {10, 20},
      {9, 19},
      {50.37783f, 100.37952f},
      {49.67044f, 99.6727f}}},
    {"oldXoldY undoes the step and keeps its record",
     [](viewer& v) {
       fourStepsAt45(v);
       // The eyes return to the recorded currentEyes, and the look-at moves back with them; the
       // cells and both recorded pairs stay.
       v.oldXoldY();
     },
     {{50.37783f, 100.37952f, 5},
      {49.67044f, 99.6727f, 5},
      45,
      {10, 20},
      {9, 19},
      {50.37783f, 100.37952f},
      {49.67044f, 99.6727f}}},
    {"newXoldY keeps the step along x only",
     [](viewer& v) {
       fourStepsAt45(v);
       // x comes from nextEyes and y from currentEyes; the look-at keeps its offset of about
       // (−0.707, −0.707).
       v.newXoldY();
     },
     {{49.67044f, 100.37952f, 5},
      {48.96305f, 99.6727f, 5},
      45,
      {10, 20},
      {9, 19},
      {50.37783f, 100.37952f},
      {49.67044f, 99.6727f}}},
    {"oldXnewY keeps the step along y only",
     [](viewer& v) {
       fourStepsAt45(v);
       v.oldXnewY();
     },
     {{50.37783f, 99.6727f, 5},
      {49.67044f, 98.965874f, 5},
      45,
      {10, 20},
      {9, 19},
      {50.37783f, 100.37952f},
      {49.67044f, 99.6727f}}},
    {"rollbacks in a row read only the record",
     [](viewer& v) {
       fourStepsAt45(v);
       v.newXoldY();
       v.oldXnewY();
       v.oldXoldY();
       // Each rollback reads only the recorded pair, so the sequence ends exactly where a single
       // oldXoldY would.
       v.oldXoldY();
     },
     {{50.37783f, 100.37952f, 5},
      {49.67044f, 99.6727f, 5},
      45,
      {10, 20},
      {9, 19},
      {50.37783f, 100.37952f},
      {49.67044f, 99.6727f}}},
    {"changeEyes jumps to a cell centre and keeps heading and record",
     [](viewer& v) {
       fourStepsAt45(v);
       // The look-at keeps the 45-degree offset: 17.5 − 0.7074 = 16.7926.
       v.changeEyes(3, 4);
     },
     {{17.5f, 22.5f, 5},
      {16.792612f, 21.793175f, 5},
      45,
      {10, 20},
      {9, 19},
      {50.37783f, 100.37952f},
      {49.67044f, 99.6727f}}},
};

class ViewerTable : public testing::TestWithParam<ViewerCase> {};

TEST_P(ViewerTable, ReachesExpectedState) {
  // Value-initialised, which the all-zero row relies on.
  viewer v{};
  GetParam().act(v);
  const ViewerState got = stateOf(v), want = GetParam().expected;
  // EXPECT_FLOAT_EQ accepts values within four units in the last place, which absorbs rounding in
  // sin and cos.
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(got.eyes[k], want.eyes[k]) << "eye " << k;
    EXPECT_FLOAT_EQ(got.lookAt[k], want.lookAt[k]) << "look-at " << k;
  }
  EXPECT_FLOAT_EQ(got.angle, want.angle);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(got.current[k], want.current[k]) << "current cell " << k;
    EXPECT_EQ(got.next[k], want.next[k]) << "next cell " << k;
    EXPECT_FLOAT_EQ(got.currentEyes[k], want.currentEyes[k]) << "current eyes " << k;
    EXPECT_FLOAT_EQ(got.nextEyes[k], want.nextEyes[k]) << "next eyes " << k;
  }
}

// gtest allows only letters, digits and underscores in test names, so every other character
// becomes '_'; two rows whose names map to the same text would clash.
INSTANTIATE_TEST_SUITE_P(Cases, ViewerTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ViewerCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

}  // namespace
