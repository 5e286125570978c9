// Bringing the game up: window, maze, the GL state that holds for the whole run, textures,
// callbacks, then the GLUT main loop.
#include "game/startup.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game/gamepad.h"
#include "game/maze.h"
#include "game/pacing.h"
#include "game/random.h"
#include "game/scene.h"
#include "game/tick.h"
#include "game/window.h"
#include "game/world.h"
#include "media/sound.h"
#include "media/texture.h"

namespace {
// A gamepad's presses go to the same keyboard callback as the keys.
void (*padKeysGoTo)(unsigned char key, int x, int y) = keyboard;
GamepadKeys padKeys;
constexpr int kPadPollMs = 10;

void padPolled(unsigned int buttons, int x, int y, int) {
  for (const char key : padKeys.poll({buttons, x, y}, glutGet(GLUT_ELAPSED_TIME)))
    padKeysGoTo(static_cast<unsigned char>(key), 0, 0);
}
}  // namespace

void enableFog() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glFogfv(GL_FOG_COLOR, black);
  glFogf(GL_FOG_DENSITY, 0.05f);
  glHint(GL_FOG_HINT, GL_DONT_CARE);
  glFogf(GL_FOG_START, 10.0f);
  glFogf(GL_FOG_END, 110.0f);
  glEnable(GL_FOG);
}

void setUpRenderState() {
  const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glEnable(GL_DEPTH_TEST);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  if (reducedRules) {
    glEnable(GL_NORMALIZE);
  } else {
    glGenTextures(1, &textureLeaf);
    loadRawTexture("wall-leaf2.raw", 128, 256, textureLeaf);
    glGenTextures(1, &textureWall);
    loadRawTexture("wall.raw", 128, 128, textureWall);
    glGenTextures(1, &textureGrass);
    loadRawTexture("grass1.raw", 128, 128, textureGrass);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(60.0, 1.0, 0.1, reducedRules ? 110.0 : 150.0);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glShadeModel(GL_SMOOTH);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (reducedRules) {
    // The light sits at the eye for the whole run, and the fog never lifts.
    const float atEye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, atEye);
    enableFog();
  }
}

void startGame(int argc, char** argv) {
  GameStart how;
  how.seed = static_cast<unsigned int>(std::time(nullptr));
  startGame(argc, argv, how);
}

void takeBirdModels() {
  for (flutter& bird : flutters) bird.takeModel();
}

void startWorld(const std::string* maze) {
  takeBirdModels();
  if (maze)
    readMazeText(*maze);
  else
    readMaze();
  flags[kBuildPass] = 1;
  flags[kForwardRequest] = flags[kLeftRequest] = flags[kRightRequest] = 0;
  setUpRenderState();
}

void startGame(int argc, char** argv, const GameStart& how) {
  takeBirdModels();  // before the window, as the game does before main
  reducedRules = programIsReduced;
  openGameWindow(argc, argv);
  seedGameRandom(how.seed);
  if (glutGet(GLUT_WINDOW_COLORMAP_SIZE) != 0) {
    std::printf("FAIL: bad RGBA colormap size\n");
    std::fflush(stdout);
    std::exit(1);
  }
  startWorld(how.maze);
  glutKeyboardFunc(how.keyboard ? how.keyboard : keyboard);
  if (!reducedRules) {
    padKeysGoTo = how.keyboard ? how.keyboard : keyboard;
    glutJoystickFunc(padPolled, kPadPollMs);
  }
  // Every file the rules and the birds cue, decoded in the background from now on, so that
  // each first cue sounds.
  if (!reducedRules)
    openSound(
        {"ding.au", "bubble.au", "beep_arcade.au", "beep_drop_of_water.au", "cymbal.au", "Door-1.au", kChirpFile});
  glutDisplayFunc(display);
  // Frames are drawn continuously, but paced so that they never hold back a due tick.
  glutIdleFunc(how.idle ? how.idle : idleFrame);
  armTick(how.tick ? how.tick : update);
  glutMainLoop();
}
