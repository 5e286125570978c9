// Start-up: the built game run as a player would run it, in a working directory that lacks a
// file or holds a maze it cannot play, and the GL state that start-up leaves for the whole run.
#include <GL/glu.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/main.h"
#include "support/gl_window.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  std::string output;  // standard output
  int status = -1;     // exit status, or -1 when it did not exit by itself in time
};

// Runs the game in `dir` and collects its standard output until it exits; a game still running
// after `timeout` is killed and counts as not exiting.
Outcome runGame(const fs::path& dir, bool withDisplay, std::chrono::seconds timeout = std::chrono::seconds(30)) {
  Outcome outcome;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return outcome;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    if (!withDisplay) unsetenv("DISPLAY");
    if (chdir(dir.c_str()) == 0) execl(VELLOMAR_PATH, "vellomar", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    return outcome;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd reading{pipeEnds[0], POLLIN, 0};
  for (bool open = true; open && std::chrono::steady_clock::now() < deadline;) {
    if (poll(&reading, 1, 100) <= 0) continue;
    char chunk[4096];
    const ssize_t got = read(pipeEnds[0], chunk, sizeof chunk);
    if (got > 0)
      outcome.output.append(chunk, static_cast<size_t>(got));
    else
      open = false;
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return outcome;
    }
    usleep(10000);
  }
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  return outcome;
}

// A working directory with some of the shipped files and, when given, a maze of its own.
class GameDir {
 public:
  GameDir(const std::vector<std::string>& shippedFiles, const std::string* maze) {
    char pattern[] = "/tmp/vellomar-startup-XXXXXX";
    path_ = mkdtemp(pattern);
    for (const std::string& name : shippedFiles) fs::copy_file(name, path_ / name);
    if (maze) std::ofstream(path_ / "maze.txt", std::ios::binary) << *maze;
  }
  ~GameDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string lines(int count, int width) {
  std::string text;
  for (int r = 0; r < count; ++r) text += std::string(width, '.') + "\n";
  text[0] = 'X';
  return text;
}

TEST(StartUp, MissingOrUnplayableFilesEndTheGameWithOneLine) {
  const std::string tooManyLines = lines(501, 20);
  const std::string overAMegabyte = lines(2200, 500);
  const std::string noStart = "...\n";
  const std::vector<std::string> allModels = {"door.txt", "space.txt", "start.txt",  "tele.txt",
                                              "orb.txt",  "ped.txt",   "flutter.txt"};
  std::vector<std::string> allButWall = allModels;
  allButWall.push_back("maze.txt");
  const struct {
    const char* name;
    std::vector<std::string> shipped;
    const std::string* maze;
    bool withDisplay;
    std::string output;
  } cases[] = {
      {"no maze file", {"flutter.txt"}, nullptr, true, "Couldn't open mazefile file \n"},
      {"501 lines",
       {"flutter.txt"},
       &tooManyLines,
       true,
       "Couldn't read file maze.txt: line 501: a maze has at most 500 lines\n"},
      {"over a megabyte",
       {"flutter.txt"},
       &overAMegabyte,
       true,
       "Couldn't read file maze.txt: line 501: a maze has at most 500 lines\n"},
      {"no start", {"flutter.txt"}, &noStart, true, "Couldn't read file maze.txt: there is no start cell 'X'\n"},
      // The walls are built in the first frame, so the window is up by then.
      {"no wall model", allButWall, nullptr, true, "Couldn't open file wall.txt\n"},
      // The birds read theirs before the window opens: no display is needed to get there.
      {"no bird model", {}, nullptr, false, "Couldn't open file flutter.txt\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GameDir dir(c.shipped, c.maze);
    const Outcome outcome = runGame(dir.path(), c.withDisplay);
    EXPECT_EQ(outcome.output, c.output);
    EXPECT_EQ(outcome.status, 1);
  }
}

bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

TEST(StartUp, RenderStateForTheWholeRun) {
  ensureGlWindow();  // sets the state the way start-up does
  EXPECT_TRUE(enabled(GL_DEPTH_TEST));
  EXPECT_TRUE(enabled(GL_CULL_FACE));
  EXPECT_TRUE(enabled(GL_LIGHTING));
  EXPECT_TRUE(enabled(GL_LIGHT0));
  EXPECT_FALSE(enabled(GL_TEXTURE_2D));
  EXPECT_FALSE(enabled(GL_NORMALIZE));
  EXPECT_FALSE(enabled(GL_COLOR_MATERIAL));
  EXPECT_FALSE(enabled(GL_FOG));
  GLint value = 0;
  glGetIntegerv(GL_CULL_FACE_MODE, &value);
  EXPECT_EQ(value, GL_BACK);
  glGetIntegerv(GL_SHADE_MODEL, &value);
  EXPECT_EQ(value, GL_SMOOTH);
  glGetIntegerv(GL_MATRIX_MODE, &value);
  EXPECT_EQ(value, GL_MODELVIEW);

  float rgba[4];
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, rgba);
  EXPECT_EQ(std::vector<float>(rgba, rgba + 4), (std::vector<float>{1, 1, 1, 1}));
  glGetFloatv(GL_COLOR_CLEAR_VALUE, rgba);
  EXPECT_EQ(std::vector<float>(rgba, rgba + 4), (std::vector<float>{0, 0, 0, 1}));

  float projection[16], expected[16], modelview[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glPushMatrix();
  glLoadIdentity();
  gluPerspective(60.0, 1.0, 0.1, 150.0);
  glGetFloatv(GL_MODELVIEW_MATRIX, expected);
  glPopMatrix();
  for (int k = 0; k < 16; ++k) {
    EXPECT_FLOAT_EQ(projection[k], expected[k]) << "projection entry " << k;
    EXPECT_FLOAT_EQ(modelview[k], k % 5 == 0 ? 1.0f : 0.0f) << "modelview entry " << k;
  }

  const struct {
    const char* name;
    unsigned int texture;
    int width, height;
  } textures[] = {{"leaf", textureLeaf, 128, 256}, {"wall", textureWall, 128, 128}, {"grass", textureGrass, 128, 128}};
  for (const auto& t : textures) {
    SCOPED_TRACE(t.name);
    EXPECT_NE(t.texture, 0u);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &value);
    EXPECT_EQ(value, t.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &value);
    EXPECT_EQ(value, t.height);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_NE(textureLeaf, textureWall);
  EXPECT_NE(textureWall, textureGrass);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
