// Model files: the reader's layout freedom and normal formats, counts that are odd or lie,
// malformed files, the messages of a missing or broken file, drawing degenerate models, and
// the wall's edges and the wall's and door's colour operations.
#include "models/model.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "models/common.h"
#include "models/door.h"
#include "models/flutter.h"
#include "models/orb.h"
#include "models/ped.h"
#include "models/space.h"
#include "models/start.h"
#include "models/tele.h"
#include "models/wall.h"
#include "support/gl_window.h"

namespace {

namespace fs = std::filesystem;

// Files by name and text.
using Files = std::vector<std::pair<std::string, std::string>>;

// A fresh directory holding the given files, removed again at the end of the test.
class TempDir {
 public:
  // mkdtemp replaces the XXXXXX in the local array, and path_ copies the result. Files are written
  // in binary mode, so CR LF and other bytes reach the file unchanged.
  explicit TempDir(const Files& files = {}) {
    char pattern[] = "/tmp/vellomar-model-XXXXXX";
    path_ = mkdtemp(pattern);
    for (const auto& [name, text] : files) std::ofstream(path_ / name, std::ios::binary) << text;
  }
  // Removes the folder with everything in it, so each test leaves nothing behind in /tmp.
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Constructs an element with the model files of `dir` in place of the shipped ones. The models
// are forgotten again, so that other tests read the shipped files: only the element's colour
// is meant to be looked at, not drawn.
template <class Element>
Element constructIn(const TempDir& dir) {
  // The first forget makes the element read its file from `dir` instead of reusing a model that is
  // already loaded. The change of folder is needed because the element opens its file by a
  // relative name. Going back home before the second forget leaves later tests reading the shipped
  // files.
  const fs::path home = fs::current_path();
  forgetLoadedModels();
  fs::current_path(dir.path());
  Element element;
  fs::current_path(home);
  forgetLoadedModels();
  return element;
}

// Compares only the first three floats, within a few units in the last place; alpha is left to the
// caller.
void expectColor(const float* got, float r, float g, float b) {
  EXPECT_FLOAT_EQ(got[0], r);
  EXPECT_FLOAT_EQ(got[1], g);
  EXPECT_FLOAT_EQ(got[2], b);
}

ModelGeometry parsed(const std::string& text, NormalFormat format) {
  ModelParseResult result = parseModel(text, format);
  // A refusal is recorded with the parser's message, but the empty model is still returned, so the
  // caller's own checks report the mismatch as well.
  EXPECT_TRUE(result.ok) << result.error;
  return result.model;
}

void expectSameModel(const ModelGeometry& got, const ModelGeometry& want) {
  EXPECT_EQ(got.numFaces, want.numFaces);
  // color is reached through a pointer, so three values are copied into vectors to compare them as
  // a whole.
  EXPECT_EQ(std::vector<float>(got.color, got.color + 3), std::vector<float>(want.color, want.color + 3));
  EXPECT_EQ(got.faceSizes, want.faceSizes);
  EXPECT_EQ(got.normals, want.normals);
  EXPECT_EQ(got.vertices, want.vertices);
}

// Two faces, one item per line.
const char* const kTwoFaces =
    "2\n"
    "0.5 0.25 1\n"
    "3\n0 0 1\n0 0 0\n1 0 0\n0 1 0\n"
    "4\n-1 0 0\n0 0 0\n0 1 0\n0 1 1\n0 0 1\n";

// Worked through kTwoFaces: the count, then the colour, then for each face its vertex count, its
// normal and its vertices. That gives one normal triple per face and all 7 vertices in face order,
// 21 coordinates in one flat list.
TEST(ParseModel, ReadsTheItemsInOrder) {
  const ModelGeometry model = parsed(kTwoFaces, NormalFormat::Decimal);
  EXPECT_EQ(model.numFaces, 2);
  expectColor(model.color, 0.5f, 0.25f, 1.0f);
  EXPECT_EQ(model.faceSizes, (std::vector<int>{3, 4}));
  EXPECT_EQ(model.normals, (std::vector<float>{0, 0, 1, -1, 0, 0}));
  EXPECT_EQ(model.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0,  //
                                                0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1}));
}

TEST(ParseModel, LineLayoutDoesNotMatter) {
  const ModelGeometry reference = parsed(kTwoFaces, NormalFormat::Decimal);
  // After each replacement the search moves past the new text, so a replacement that itself
  // contains "\n" is not matched again and the loop ends.
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
    return text;
  };
  const struct {
    const char* name;
    std::string text;
  } layouts[] = {
      {"all on one line", replaced(kTwoFaces, "\n", " ")},
      {"CR LF line ends", replaced(kTwoFaces, "\n", "\r\n")},
      {"blank lines and tabs between items", replaced(kTwoFaces, "\n", "\n\n\t \n")},
      {"no final line break", std::string(kTwoFaces, std::strlen(kTwoFaces) - 1)},
      {"text after the last vertex", std::string(kTwoFaces) + "7 whatever follows\n"},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    expectSameModel(parsed(layout.text, NormalFormat::Decimal), reference);
  }
}

// Decimal takes signs and exponents. WholeNumber refuses any fraction. TruncatedDecimal cuts
// toward zero: "-0.7 1.9 -1.2" is stored as 0, 1, -1.
TEST(ParseModel, EachClassReadsItsNormalsItsOwnWay) {
  const struct {
    NormalFormat format;
    const char* normal;
    std::vector<float> stored;  // empty: the file is refused
  } cases[] = {
      {NormalFormat::Decimal, "0.6 0 0.8", {0.6f, 0, 0.8f}},
      {NormalFormat::Decimal, "0 -1e0 +0", {0, -1, 0}},
      {NormalFormat::WholeNumber, "0 -1 0", {0, -1, 0}},
      {NormalFormat::WholeNumber, "1 0 +0", {1, 0, 0}},
      {NormalFormat::WholeNumber, "0.5 0 1", {}},
      // The last component's fraction would otherwise pass for the first coordinate.
      {NormalFormat::WholeNumber, "0 0 1.0", {}},
      {NormalFormat::TruncatedDecimal, "0.6 0 0.8", {0, 0, 0}},
      {NormalFormat::TruncatedDecimal, "0 0 0.99", {0, 0, 0}},
      {NormalFormat::TruncatedDecimal, "0 0 1", {0, 0, 1}},
      {NormalFormat::TruncatedDecimal, "0 -1 0", {0, -1, 0}},
      {NormalFormat::TruncatedDecimal, "-0.7 1.9 -1.2", {0, 1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.normal);
    // One face; a spare number after it would take up any shift a misread normal causes.
    const std::string text = std::string("1\n1 1 1\n3\n") + c.normal + "\n0 0 0\n1 0 0\n0 1 0\n0\n";
    const ModelParseResult result = parseModel(text, c.format);
    if (c.stored.empty()) {
      EXPECT_FALSE(result.ok);
      EXPECT_NE(result.error.find("face 1 of 1: the normal is not three whole numbers"), std::string::npos)
          << result.error;
    } else {
      ASSERT_TRUE(result.ok) << result.error;
      EXPECT_EQ(result.model.normals, c.stored);
      // The vertices come out the same in every accepted case, which shows the normal took exactly
      // three items, however it was read.
      EXPECT_EQ(result.model.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
    }
  }
}

// A count of zero or less reads nothing for itself, yet is kept as given. With a -4 vertex count,
// face 1 reads its normal 0 0 1 and no vertices, and face 2 then reads normal 1 0 0 and three
// vertices: 9 coordinates in all.
TEST(ParseModel, ZeroAndNegativeCountsReadNoMore) {
  const struct {
    const char* name;
    const char* text;
    int numFaces;
    std::vector<int> faceSizes;
    std::vector<float> normals;
    size_t coordinates;
  } cases[] = {
      {"no faces", "0\n1 0 0\n3 0 0 1\n", 0, {}, {}, 0},
      {"a negative face count", "-2\n1 0 0\n3\n0 0 1\n0 0 0\n", -2, {}, {}, 0},
      {"a face of no vertices",
       "2\n1 0 0\n0\n0 0 1\n3\n1 0 0\n0 0 0\n0 1 0\n0 0 1\n",
       2,
       {0, 3},
       {0, 0, 1, 1, 0, 0},
       9},
      {"a negative vertex count",
       "2\n1 0 0\n-4\n0 0 1\n3\n1 0 0\n0 0 0\n0 1 0\n0 0 1\n",
       2,
       {-4, 3},
       {0, 0, 1, 1, 0, 0},
       9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ModelGeometry model = parsed(c.text, NormalFormat::Decimal);
    EXPECT_EQ(model.numFaces, c.numFaces);
    EXPECT_EQ(model.faceSizes, c.faceSizes);
    EXPECT_EQ(model.normals, c.normals);
    EXPECT_EQ(model.vertices.size(), c.coordinates);
  }
}

TEST(ParseModel, RefusesMalformedAndTruncatedFiles) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "the file is empty"},
      {" \r\n\t", "the file is empty"},
      {"two\n", "the face count is not a whole number"},
      {"1.5\n1 1 1\n", "the face count is not a whole number"},
      {"99999999999\n1 1 1\n", "the face count is not a whole number"},
      {"1\n0.5 0.5", "the file ends before the colour"},
      {"1\n0.5 red 0.5\n", "the colour is not three numbers"},
      {"2\n1 1 1\n3\n0 0 1\n0 0 0\n1 0 0\n0 1 0\n", "face 2 of 2: the file ends before it"},
      {"1\n1 1 1\nthree\n", "face 1 of 1: the vertex count is not a whole number"},
      {"1\n1 1 1\n3.0\n0 0 1\n", "face 1 of 1: the vertex count is not a whole number"},
      {"1\n1 1 1\n3\n0 0", "face 1 of 1: the file ends in its normal"},
      {"1\n1 1 1\n3\n0 up 1\n", "face 1 of 1: the normal is not three numbers"},
      {"1\n1 1 1\n3\n0 0 1\n0 0 0\n1 0", "face 1 of 1, vertex 2: the file ends early"},
      {"1\n1 1 1\n3\n0 0 1\n0 0 0\nnan 0 0\n", "face 1 of 1, vertex 2: a coordinate is not a number"},
      // Counts beyond the limits are refused before anything is read for them.
      {"2000000000\n1 1 1\n3\n0 0 1\n0 0 0\n1 0 0\n0 1 0\n",
       "it has 2000000000 faces, more than the 256 a model may have"},
      {"1\n1 1 1\n2147483647\n0 0 1\n0 0 0\n",
       "face 1 of 1: the faces so far have 2147483647 vertices, more than the 1024 a model may have"},
      // Counts within them are not taken on trust either.
      {"3\n1 1 1\n3\n0 0 1\n0 0 0\n1 0 0\n0 1 0\n", "face 2 of 3: the file ends before it"},
      {"1\n1 1 1\n1000\n0 0 1\n0 0 0\n", "face 1 of 1, vertex 2: the file ends early"},
  };
  // The whole message is compared, so a change of wording anywhere fails here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ModelParseResult result = parseModel(c.text, NormalFormat::Decimal);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
  }
}

// A model of `faces` faces with `vertices` vertices in all, spread as evenly as they go.
std::string modelOf(int faces, int vertices) {
  // `faces` must be positive, since it is divided by. Example: 1025 vertices over 256 faces gives
  // 5 to face 0 and 4 to each of the others. The total first passes 1024 at face 256 (1021 + 4),
  // which matches the expected error.
  std::string text = std::to_string(faces) + "\n0.5 0.5 0.5\n";
  for (int f = 0; f < faces; ++f) {
    const int n = vertices / faces + (f < vertices % faces ? 1 : 0);
    text += std::to_string(n) + "\n0 0 1\n";
    // The coordinates only need to be valid numbers, so they cycle through 0 to 4 to keep the file
    // short.
    for (int v = 0; v < n; ++v) text += std::to_string(v % 5) + " " + std::to_string(f % 5) + " 0\n";
  }
  return text;
}

// Some 500 elements of a kind can be in view at once, each drawn every frame: a model has at
// most 256 faces and 1024 vertices, so that a frame of the largest maze stays short.
TEST(ParseModel, TakesModelsUpToTheLimitsAndRefusesBeyond) {
  const struct {
    int faces, vertices;
    const char* error;  // null: read
  } cases[] = {
      {256, 768, nullptr},
      {256, 1024, nullptr},
      {1, 1024, nullptr},
      {257, 771, "it has 257 faces, more than the 256 a model may have"},
      {256, 1025, "face 256 of 256: the faces so far have 1025 vertices, more than the 1024 a model may have"},
      {1, 1025, "face 1 of 1: the faces so far have 1025 vertices, more than the 1024 a model may have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.faces) + " faces, " + std::to_string(c.vertices) + " vertices");
    const ModelParseResult result = parseModel(modelOf(c.faces, c.vertices), NormalFormat::Decimal);
    // A null error means the model must be read with every face and 3 coordinates per vertex;
    // otherwise the message must match word for word.
    EXPECT_EQ(result.ok, c.error == nullptr) << result.error;
    if (result.ok) {
      EXPECT_EQ(result.model.numFaces, c.faces);
      EXPECT_EQ(result.model.vertices.size(), 3u * c.vertices);
    } else {
      EXPECT_EQ(result.error, c.error);
    }
  }
}

// Every element class reads its own file when constructed, and ends the game when it cannot.
TEST(ModelFileDeathTest, MissingOrBrokenFileEndsTheGameNamingIt) {
  // Each name constant is paired with a lambda that constructs the matching element class and
  // discards it.
  const struct {
    const char* file;
    std::function<void()> construct;
  } classes[] = {
      {wallfile, [] { wall w; }},   {doorfile, [] { door d; }},       {spacefile, [] { space s; }},
      {startfile, [] { start s; }}, {telefile, [] { teleporter t; }}, {orbfile, [] { orb o; }},
      {pedfile, [] { ped p; }},     {flutterfile, [] { flutter f; }},
  };
  const TempDir empty;
  for (const auto& c : classes) {
    SCOPED_TRACE(c.file);
    // The message goes to standard output; the death test watches standard error.
    EXPECT_EXIT(
        {
          forgetLoadedModels();
          dup2(STDERR_FILENO, STDOUT_FILENO);
          if (chdir(empty.path().c_str()) == 0) c.construct();
        },
        ::testing::ExitedWithCode(1), std::string("^Couldn't open file ") + c.file + "\n$");
  }

  // A named pipe is not a model file: it is answered as a missing one, without waiting for a
  // writer to open it.
  const TempDir pipes;
  // A pipe is created under each model file's name, so every class meets a pipe in place of its
  // file.
  for (const auto& c : classes) ASSERT_EQ(mkfifo((pipes.path() / c.file).c_str(), 0600), 0);
  for (const auto& c : classes) {
    SCOPED_TRACE(std::string(c.file) + " as a named pipe");
    EXPECT_EXIT(
        {
          forgetLoadedModels();
          dup2(STDERR_FILENO, STDOUT_FILENO);
          if (chdir(pipes.path().c_str()) == 0) c.construct();
        },
        ::testing::ExitedWithCode(1), std::string("^Couldn't open file ") + c.file + "\n$");
  }

  // The normal "0.5 0 1" is refused as not whole numbers, so the wall reads its normals in the
  // whole-number format. The message adds the parser's text after "Couldn't read file wall.txt: ".
  const TempDir broken(Files{{wallfile, "1\n1 1 1\n4\n0.5 0 1\n"}});
  EXPECT_EXIT(
      {
        forgetLoadedModels();
        dup2(STDERR_FILENO, STDOUT_FILENO);
        if (chdir(broken.path().c_str()) == 0) wall w;
      },
      ::testing::ExitedWithCode(1),
      "^Couldn't read file wall.txt: face 1 of 1: the normal is not three whole numbers\n$");
}

// Models with no faces, a negative face count, or a single face of zero or negative vertices are
// drawn at one cell. Afterwards there must be no GL error, the modelview stack must be back at its
// depth, and the diffuse material must be the rgb given with alpha 1.
TEST(DrawModel, DegenerateCountsDrawNothingAndKeepTheState) {
  ensureGlWindow();
  const char* texts[] = {
      "0\n1 0 0\n",
      "-3\n1 0 0\n",
      "1\n1 0 0\n0\n0 0 1\n",
      "1\n1 0 0\n-2\n0 0 1\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const ModelGeometry model = parsed(text, NormalFormat::Decimal);
    GLint depthBefore = 0, depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    const float rgb[3] = {0.25f, 0.5f, 0.75f};
    drawModelAtCell(model, 3, 4, 7.0f, true, 90.0f, rgb, {.textureCorners = true});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    float material[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, material);
    expectColor(material, 0.25f, 0.5f, 0.75f);
    EXPECT_FLOAT_EQ(material[3], 1.0f);
  }
}

// A cell is 5 units square. The row gives left and right and the column gives bottom and top: row
// 3, column 7 spans 15 to 20 and 35 to 40, and row 499 reaches 2495 to 2500.
TEST(Wall, EdgesSpanTheCellSquare) {
  ensureGlWindow();
  const struct {
    int row, col;
    float left, right, bottom, top;
  } cases[] = {{0, 0, 0, 5, 0, 5}, {3, 7, 15, 20, 35, 40}, {499, 2, 2495, 2500, 10, 15}};
  for (const auto& c : cases) {
    wall w;
    w.drawWall(c.row, c.col, 0);
    EXPECT_EQ(w.getPositionX(), c.row);
    EXPECT_EQ(w.getPositionY(), c.col);
    EXPECT_FLOAT_EQ(w.getLeftEdge(), c.left);
    EXPECT_FLOAT_EQ(w.getRightEdge(), c.right);
    EXPECT_FLOAT_EQ(w.getBottomEdge(), c.bottom);
    EXPECT_FLOAT_EQ(w.getTopEdge(), c.top);
  }
}

// The third argument of drawWall decides the material: 1 gives white, 0 gives the wall's colour.
// changeColor(0.4) sets only red, giving (0.4, 0, 0).
TEST(Wall, TexturedDrawIsWhiteOtherwiseItsColour) {
  ensureGlWindow();
  wall w;
  w.changeColor(0.4f);
  float material[4];
  w.drawWall(1, 1, 1);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, material);
  expectColor(material, 1, 1, 1);
  w.drawWall(1, 1, 0);
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, material);
  expectColor(material, 0.4f, 0, 0);
}

// A wall file with no faces still gives the colour 0.2 0.4 0.6. brightestColor and changeColor
// leave pure red. Once the wall is a door, only darkestColor has an effect, and it turns the wall
// black for good: brightestColor after it changes nothing.
TEST(Wall, ColourOperationsSpareADoorWallExceptDarkest) {
  const TempDir dir(Files{{wallfile, "0\n0.2 0.4 0.6\n"}});
  wall w = constructIn<wall>(dir);
  expectColor(w.getColor(), 0.2f, 0.4f, 0.6f);
  w.darkestColor();
  w.brightestColor();
  expectColor(w.getColor(), 1, 0, 0);
  w.changeColor(0.3f);
  expectColor(w.getColor(), 0.3f, 0, 0);

  w.setWallIsDoor();
  w.brightestColor();
  w.changeColor(0.7f);
  expectColor(w.getColor(), 0.3f, 0, 0);
  w.darkestColor();
  expectColor(w.getColor(), 0, 0, 0);
  w.brightestColor();
  expectColor(w.getColor(), 0, 0, 0);
}

// changeColor sets the channels that are non-zero in the file's colour, even after darkestColor
// has made them all zero. From (1, 0, 0.25) it gives (0.5, 0, 0.5), and brightestColor goes back
// to the file's colour.
TEST(Door, ColourOperationsFollowTheFileColour) {
  {
    const TempDir dir(Files{{doorfile, "0\n1 0 0.25\n"}});
    door d = constructIn<door>(dir);
    d.darkestColor();
    expectColor(d.getColor(), 0, 0, 0);
    d.changeColor(0.5f);  // only the channels lit in the file
    expectColor(d.getColor(), 0.5f, 0, 0.5f);
  }
  {
    const TempDir dir(Files{{doorfile, "0\n0.8 0.8 0\n"}});
    door d = constructIn<door>(dir);
    d.changeColor(0.3f);
    expectColor(d.getColor(), 0.3f, 0.3f, 0);
    d.brightestColor();
    expectColor(d.getColor(), 0.8f, 0.8f, 0);
  }
}

}  // namespace
