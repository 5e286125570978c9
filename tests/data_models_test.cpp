// Checks the data files the game ships with, read from the working directory: every model
// file parses as its class reads it, each face is seen from outside with a normal that agrees
// with its winding, and the shapes fit what the game assumes of them (a wall fills its cell, a
// floor tile covers it, textured faces are upright quadrilaterals). The default maze is checked
// for every kind of cell, its walls against the void, its bird paths and its reachability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numeric>
#include <ostream>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "models/model.h"

namespace {

std::string readText(const char* fileName) {
  std::ifstream in(fileName, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << fileName;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(Vec a) { return std::sqrt(dot(a, a)); }

// A parsed model cut into faces, so that checks can walk them directly.
struct Face {
  Vec normal;
  std::vector<Vec> corners;
};

std::vector<Face> facesOf(const ModelGeometry& model) {
  std::vector<Face> faces;
  size_t next = 0;
  for (int f = 0; f < model.numFaces; ++f) {
    Face face{{model.normals[3 * f], model.normals[3 * f + 1], model.normals[3 * f + 2]}, {}};
    for (int k = 0; k < model.faceSizes[f]; ++k, next += 3)
      face.corners.push_back({model.vertices[next], model.vertices[next + 1], model.vertices[next + 2]});
    faces.push_back(face);
  }
  return faces;
}

Vec centroid(const std::vector<Vec>& points) {
  Vec sum{0, 0, 0};
  for (const Vec& p : points) sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
  const double n = static_cast<double>(points.size());
  return {sum.x / n, sum.y / n, sum.z / n};
}

struct ModelFile {
  const char* name;
  NormalFormat format;
  float anchorHeight;  // the floor lies this far below the anchor
  bool standsOnFloor;  // the lowest vertex is on the floor, not above it
  bool textured;       // drawn with corner texture coordinates
  bool convex;         // a convex solid: every face looks away from its centre
};
// Test listings show the case's name, not its bytes.
void PrintTo(const ModelFile& c, std::ostream* out) { *out << c.name; }

// The bird bobs down to 2.4 above the floor; that is the lowest its anchor gets.
const ModelFile kModelFiles[] = {
    {"wall.txt", NormalFormat::WholeNumber, 0.0f, true, true, true},
    {"space.txt", NormalFormat::TruncatedDecimal, 0.0f, true, true, false},
    {"door.txt", NormalFormat::Decimal, 7.0f, true, true, true},
    {"start.txt", NormalFormat::Decimal, 0.0f, false, false, false},
    {"tele.txt", NormalFormat::Decimal, 3.5f, false, false, false},
    {"orb.txt", NormalFormat::Decimal, 3.5f, false, false, true},
    {"ped.txt", NormalFormat::Decimal, 1.0f, true, false, false},
    {"flutter.txt", NormalFormat::Decimal, 2.4f, false, false, false},
};

// The parsed model, or no faces at all (and a failure) when the file does not read.
ModelGeometry load(const char* name, NormalFormat format) {
  ModelParseResult parsed = parseModel(readText(name), format);
  EXPECT_TRUE(parsed.ok) << name << ": " << parsed.error;
  return parsed.ok ? parsed.model : ModelGeometry{};
}

class ShippedModel : public ::testing::TestWithParam<ModelFile> {};

TEST_P(ShippedModel, ReadsWholeWithCountsThatAgree) {
  const ModelFile& file = GetParam();
  const std::string text = readText(file.name);
  const ModelParseResult parsed = parseModel(text, file.format);
  ASSERT_TRUE(parsed.ok) << parsed.error;
  const ModelGeometry& model = parsed.model;

  ASSERT_GT(model.numFaces, 0);
  ASSERT_EQ(model.faceSizes.size(), static_cast<size_t>(model.numFaces));
  ASSERT_EQ(model.normals.size(), 3u * model.numFaces);
  const int corners = std::accumulate(model.faceSizes.begin(), model.faceSizes.end(), 0);
  ASSERT_EQ(model.vertices.size(), 3u * corners);
  for (int size : model.faceSizes) EXPECT_GE(size, 3);
  for (float channel : model.color) {
    EXPECT_GE(channel, 0.0f);
    EXPECT_LE(channel, 1.0f);
  }
  // Nothing is left over after the last vertex: the face count covers the whole file.
  std::istringstream words(text);
  const auto numbers = std::distance(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
  EXPECT_EQ(numbers, 1 + 3 + 4 * model.numFaces + 3 * corners);
}

TEST_P(ShippedModel, FacesAreFlatConvexAndWoundAroundTheirUnitNormal) {
  const ModelFile& file = GetParam();
  const std::vector<Face> faces = facesOf(load(file.name, file.format));
  for (size_t f = 0; f < faces.size(); ++f) {
    SCOPED_TRACE("face " + std::to_string(f + 1));
    const Face& face = faces[f];
    EXPECT_NEAR(length(face.normal), 1.0, 1e-3);
    // Every corner turns the same way as the normal says: the polygon is flat, convex and
    // counter-clockwise seen from the side the normal points to.
    const size_t n = face.corners.size();
    for (size_t k = 0; k < n; ++k) {
      const Vec& a = face.corners[k];
      const Vec& b = face.corners[(k + 1) % n];
      const Vec& c = face.corners[(k + 2) % n];
      const Vec turn = cross(b - a, c - b);
      ASSERT_GT(length(turn), 1e-9) << "corner " << k + 1 << " has no area";
      EXPECT_GT(dot(turn, face.normal) / (length(turn) * length(face.normal)), 0.99) << "corner " << k + 1;
      EXPECT_NEAR(dot(a - face.corners[0], face.normal), 0.0, 1e-3) << "corner " << k + 1 << " off the plane";
    }
  }
}

TEST_P(ShippedModel, RestsOnOrFloatsAboveTheFloor) {
  const ModelFile& file = GetParam();
  const ModelGeometry model = load(file.name, file.format);
  float lowest = 1e9f;
  for (size_t i = 2; i < model.vertices.size(); i += 3) lowest = std::min(lowest, model.vertices[i]);
  if (file.standsOnFloor)
    EXPECT_FLOAT_EQ(lowest, -file.anchorHeight);
  else
    EXPECT_GT(lowest, -file.anchorHeight);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, ShippedModel, ::testing::ValuesIn(kModelFiles),
                         [](const ::testing::TestParamInfo<ModelFile>& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

TEST(ShippedModelShape, TexturedFacesAreUprightQuadrilaterals) {
  for (const ModelFile& file : kModelFiles) {
    if (!file.textured) continue;
    const std::vector<Face> faces = facesOf(load(file.name, file.format));
    for (size_t f = 0; f < faces.size(); ++f) {
      SCOPED_TRACE(std::string(file.name) + " face " + std::to_string(f + 1));
      const Face& face = faces[f];
      ASSERT_EQ(face.corners.size(), 4u);
      if (std::fabs(face.normal.z) > 1e-3) continue;  // lying faces have no up
      // Corners 0 and 1 carry the texture's first row along the bottom edge; 2 and 3 its last.
      EXPECT_EQ(face.corners[0].z, face.corners[1].z);
      EXPECT_EQ(face.corners[2].z, face.corners[3].z);
      EXPECT_GT(face.corners[3].z, face.corners[0].z);
    }
  }
}

TEST(ShippedModelShape, ConvexSolidsFaceOutward) {
  for (const ModelFile& file : kModelFiles) {
    if (!file.convex) continue;
    const std::vector<Face> faces = facesOf(load(file.name, file.format));
    std::vector<Vec> all;
    for (const Face& face : faces) all.insert(all.end(), face.corners.begin(), face.corners.end());
    const Vec middle = centroid(all);
    for (size_t f = 0; f < faces.size(); ++f)
      EXPECT_GT(dot(faces[f].normal, centroid(faces[f].corners) - middle), 0.0) << file.name << " face " << f + 1;
  }
}

struct Extent {
  float low[3] = {1e9f, 1e9f, 1e9f};
  float high[3] = {-1e9f, -1e9f, -1e9f};
};

Extent extentOf(const ModelGeometry& model) {
  Extent e;
  for (size_t i = 0; i < model.vertices.size(); ++i) {
    e.low[i % 3] = std::min(e.low[i % 3], model.vertices[i]);
    e.high[i % 3] = std::max(e.high[i % 3], model.vertices[i]);
  }
  return e;
}

// Walls collide over their whole cell square, so the block must fill exactly that square.
TEST(ShippedModelShape, WallFillsItsCell) {
  const Extent wall = extentOf(load("wall.txt", NormalFormat::WholeNumber));
  EXPECT_EQ(wall.low[0], -2.5f);
  EXPECT_EQ(wall.high[0], 2.5f);
  EXPECT_EQ(wall.low[1], -2.5f);
  EXPECT_EQ(wall.high[1], 2.5f);
}

TEST(ShippedModelShape, FloorTileIsTheCellSquareAtGroundLevel) {
  const ModelGeometry tile = load("space.txt", NormalFormat::TruncatedDecimal);
  ASSERT_EQ(tile.numFaces, 1);
  ASSERT_EQ(tile.faceSizes[0], 4);
  EXPECT_EQ(tile.normals, (std::vector<float>{0, 0, 1}));
  // Read as plain decimals the normal is the same: truncation loses nothing.
  EXPECT_EQ(load("space.txt", NormalFormat::Decimal).normals, tile.normals);
  // The four cell corners; with the winding checked above they run counter-clockwise from
  // above, so the corner texture coordinates lay the texture down unmirrored.
  std::set<std::pair<float, float>> corners;
  for (size_t i = 0; i < tile.vertices.size(); i += 3) {
    EXPECT_EQ(tile.vertices[i + 2], 0.0f);
    corners.insert({tile.vertices[i], tile.vertices[i + 1]});
  }
  const std::set<std::pair<float, float>> cell{{-2.5f, -2.5f}, {2.5f, -2.5f}, {2.5f, 2.5f}, {-2.5f, 2.5f}};
  EXPECT_EQ(corners, cell);
}

// Unturned, the door closes a passage that runs along y.
TEST(ShippedModelShape, DoorSpansTheCellAlongXAndIsThinAlongY) {
  const Extent door = extentOf(load("door.txt", NormalFormat::Decimal));
  EXPECT_EQ(door.low[0], -2.5f);
  EXPECT_EQ(door.high[0], 2.5f);
  EXPECT_LE(door.high[1] - door.low[1], 1.0f);
  EXPECT_LE(door.high[2], 3.0f) << "taller than the walls beside it";
}

TEST(ShippedModelShape, OrbFloatsClearOfItsPedestal) {
  const Extent orb = extentOf(load("orb.txt", NormalFormat::Decimal));
  const Extent ped = extentOf(load("ped.txt", NormalFormat::Decimal));
  EXPECT_LT(1.0f + ped.high[2], 3.5f + orb.low[2]);
}

// Receiving teleporters are drawn with green taken out; blue keeps them visible.
TEST(ShippedModelShape, TeleporterColourShowsBothKinds) {
  const ModelGeometry tele = load("tele.txt", NormalFormat::Decimal);
  EXPECT_GT(tele.color[1], 0.0f);
  EXPECT_GT(tele.color[2], 0.0f);
}

constexpr std::pair<int, int> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

class ShippedMaze : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    text_ = readText("maze.txt");
    rows_.clear();
    std::istringstream lines(text_);
    for (std::string line; std::getline(lines, line);) rows_.push_back(line);
  }

  static char at(int r, int c) {
    if (r < 0 || r >= static_cast<int>(rows_.size()) || c < 0 || c >= static_cast<int>(rows_[r].size())) return ' ';
    return rows_[r][c];
  }
  static bool walkable(char ch) { return ch != ' ' && ch != '#'; }
  static bool blankDiagonal(int r, int c) {
    return at(r - 1, c + 1) == ' ' || at(r + 1, c + 1) == ' ' || at(r + 1, c - 1) == ' ' || at(r - 1, c - 1) == ' ';
  }
  static std::vector<std::pair<int, int>> cellsHolding(char ch) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
      for (int c = 0; c < static_cast<int>(rows_[r].size()); ++c)
        if (rows_[r][c] == ch) cells.push_back({r, c});
    return cells;
  }

  static inline std::string text_;
  static inline std::vector<std::string> rows_;
};

TEST_F(ShippedMaze, IsPlainLinesOfKnownCellsWithinSixtyBySixty) {
  ASSERT_FALSE(text_.empty());
  EXPECT_EQ(text_.back(), '\n');
  EXPECT_LE(rows_.size(), 60u);
  const std::string known = " #.XDOPZF0123456789";
  for (size_t r = 0; r < rows_.size(); ++r) {
    EXPECT_LE(rows_[r].size(), 60u) << "row " << r;
    for (size_t c = 0; c < rows_[r].size(); ++c)
      EXPECT_NE(known.find(rows_[r][c]), std::string::npos) << "cell (" << r << ", " << c << ")";
  }
}

TEST_F(ShippedMaze, HoldsEveryKindOfCell) {
  EXPECT_EQ(cellsHolding('X').size(), 1u);
  EXPECT_GE(cellsHolding('O').size(), 3u);
  EXPECT_GE(cellsHolding('P').size(), 1u);
  EXPECT_EQ(cellsHolding('Z').size(), 2u);
  // Each sending digit has one receiving partner, the next digit ('9' sends to '0').
  for (const char* pair : {"12", "34", "90"}) {
    EXPECT_EQ(cellsHolding(pair[0]).size(), 1u) << pair[0];
    EXPECT_EQ(cellsHolding(pair[1]).size(), 1u) << pair[1];
  }
  for (char odd : {'5', '7'}) EXPECT_TRUE(cellsHolding(odd).empty()) << odd << " has no partner";
}

TEST_F(ShippedMaze, HasDoorsOfBothPlacements) {
  bool betweenWalls = false, besideVoid = false;
  for (auto [r, c] : cellsHolding('D')) {
    if (blankDiagonal(r, c))
      besideVoid = true;
    else if (at(r, c - 1) == '#' && at(r, c + 1) == '#')
      betweenWalls = true;
  }
  EXPECT_TRUE(betweenWalls) << "no door with walls at both side columns";
  EXPECT_TRUE(besideVoid) << "no door with a blank diagonal neighbour";
}

// The first bird hops from (14, 24) straight to (14, 26); the cell it skips is kept open
// floor as well, so that its way looks like one corridor.
TEST_F(ShippedMaze, BirdsPerchOnlyWhereTheirFlightsBeginAndFlyOverOpenFloor) {
  const std::vector<std::vector<std::pair<int, int>>> flights = {
      {{14, 22},
       {14, 23},
       {14, 24},
       {14, 25},
       {14, 26},
       {13, 27},
       {13, 28},
       {13, 29},
       {13, 30},
       {13, 31},
       {14, 32},
       {14, 33},
       {14, 34},
       {14, 35},
       {13, 35}},
      {{17, 14}, {18, 14}, {19, 14}, {20, 14}, {20, 13}, {20, 12}, {20, 11}, {20, 10}, {20, 9}},
      {{17, 30}, {18, 30}, {19, 30}, {19, 31}, {19, 32}, {19, 33}, {19, 34}, {19, 35}},
  };
  std::vector<std::pair<int, int>> perches;
  for (const auto& flight : flights) {
    perches.push_back(flight.front());
    for (size_t i = 0; i < flight.size(); ++i) {
      const auto [r, c] = flight[i];
      EXPECT_EQ(at(r, c), i == 0 ? 'F' : '.') << "cell (" << r << ", " << c << ")";
    }
  }
  EXPECT_EQ(cellsHolding('F'), perches);
}

TEST_F(ShippedMaze, WallsKeepEveryWalkableCellAwayFromTheVoid) {
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows_[r].size()); ++c) {
      if (!walkable(at(r, c))) continue;
      for (auto [dr, dc] : kSteps)
        EXPECT_NE(at(r + dr, c + dc), ' ') << "cell (" << r << ", " << c << ") opens onto the void";
    }
}

// A door beside the void holds a wall of its own, so the walk treats it as shut.
TEST_F(ShippedMaze, EveryWalkableCellIsReachableFromTheStart) {
  const auto starts = cellsHolding('X');
  ASSERT_EQ(starts.size(), 1u);
  std::set<std::pair<int, int>> seen{starts[0]};
  std::queue<std::pair<int, int>> open;
  open.push(starts[0]);
  while (!open.empty()) {
    const auto [r, c] = open.front();
    open.pop();
    for (auto [dr, dc] : kSteps) {
      const int nr = r + dr, nc = c + dc;
      const char ch = at(nr, nc);
      if (!walkable(ch) || (ch == 'D' && blankDiagonal(nr, nc))) continue;
      if (seen.insert({nr, nc}).second) open.push({nr, nc});
    }
  }
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows_[r].size()); ++c) {
      const char ch = at(r, c);
      if (walkable(ch) && !(ch == 'D' && blankDiagonal(r, c))) {
        EXPECT_TRUE(seen.count({r, c})) << "cell (" << r << ", " << c << ") '" << ch << "' cannot be reached";
      }
    }
}

}  // namespace
