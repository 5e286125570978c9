// The layer's GLUT in the browser: a WebGL context on the page's canvas, the game's keys from the
// page, and a main loop paced by the browser. Each animation frame runs the timer callbacks that
// are due on the game's clock, then draws once. The game's clock follows the real one, but a
// frame advances it by at most kMostGameTimePerFrame, so a tab that was hidden, or a machine
// too slow for the ticks, never makes the game catch up with a burst of ticks.
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "browser_loop.h"
#include "vgl.h"

namespace {
// milliseconds: at 5 ms a tick, 50 ticks, so the game keeps its pace down to 4 frames a second
// (a field full of freezers draws 8 to 10 on SwiftShader) and a hidden tab's return jumps a
// quarter of a second at most.
constexpr double kMostGameTimePerFrame = 250.0;

struct Timer {
  double due;
  void (*callback)(int);
  int value;
  long order;  // timers due at the same moment run in the order they were armed
};
std::vector<Timer> timers;
long timersArmed = 0;

int width = 500, height = 500;
void (*displayCallback)() = nullptr;
void (*idleCallback)() = nullptr;
bool idleFreely = false;
// How much of an animation frame the freely running idle callback may take: the rest is the
// browser's, to show the frame.
constexpr double kIdleBudget = 12.0;  // milliseconds
void (*keyboardCallback)(unsigned char, int, int) = nullptr;
bool (*gameAnswersKey)(unsigned char) = nullptr;

double gameClock = 0;  // milliseconds of game time since the start
double lastFrameAt = -1;
bool manualPacing = false;
bool stopped = false;
long framesDrawn = 0, timersRun = 0;

// Runs the earliest timer if it is due by `until`; false when none is.
bool runDueTimer(double until) {
  if (timers.empty()) return false;
  auto earliest = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  if (earliest->due > until) return false;
  const Timer timer = *earliest;
  timers.erase(earliest);
  gameClock = std::max(gameClock, timer.due);
  ++timersRun;
  timer.callback(timer.value);
  return true;
}

void animationFrame() {
  if (stopped || manualPacing) return;
  if (idleFreely && idleCallback) {
    const double start = emscripten_get_now();
    do idleCallback();
    while (!stopped && emscripten_get_now() - start < kIdleBudget);
    return;
  }
  const double now = emscripten_get_now();
  const double elapsed = lastFrameAt < 0 ? 0 : std::min(now - lastFrameAt, kMostGameTimePerFrame);
  lastFrameAt = now;
  const double until = gameClock + elapsed;
  while (runDueTimer(until)) {
  }
  gameClock = until;
  if (displayCallback) {
    ++framesDrawn;
    displayCallback();
  }
}

// The game's keys: characters as typed, and Esc. Whatever else is pressed stays the page's.
EM_BOOL keyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  if (stopped || !keyboardCallback || !gameAnswersKey || event->ctrlKey || event->altKey || event->metaKey)
    return EM_FALSE;
  unsigned char key = 0;
  if (std::strcmp(event->key, "Escape") == 0)
    key = 27;
  else if (std::strlen(event->key) == 1)
    key = static_cast<unsigned char>(event->key[0]);
  if (key == 0 || !gameAnswersKey(key)) return EM_FALSE;
  keyboardCallback(key, 0, 0);
  return EM_TRUE;
}
}  // namespace

void vglutInit(int*, char**) {}
void vglutInitWindowSize(int w, int h) {
  width = w;
  height = h;
}
void vglutInitDisplayMode(unsigned int) {}

int vglutCreateWindow(const char*) {
  emscripten_set_canvas_element_size("#canvas", width, height);
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  attributes.preserveDrawingBuffer = EM_TRUE;  // the page may read the picture after the frame
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return 0;
  emscripten_webgl_make_context_current(context);
  glViewport(0, 0, width, height);
  vglSetUp();
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyDown);
  return 1;
}

void vglutSetWindow(int) {}

// The elapsed time is the game's clock; the colour map size, like anything else asked, is 0
// (an RGBA window has none).
int vglutGet(GLenum what) { return what == GLUT_ELAPSED_TIME ? static_cast<int>(gameClock) : 0; }

void vglutDisplayFunc(void (*callback)()) { displayCallback = callback; }
// The browser paces the frames; the idle callback runs only when asked to run freely.
void vglutIdleFunc(void (*callback)()) { idleCallback = callback; }
void vglutKeyboardFunc(void (*callback)(unsigned char, int, int)) { keyboardCallback = callback; }

// The page reads gamepads through the Gamepad API and raises key events for them (gamepad.js).
void vglutJoystickFunc(void (*)(unsigned int, int, int, int), int) {}

void vglutTimerFunc(unsigned int ms, void (*callback)(int), int value) {
  timers.push_back({gameClock + ms, callback, value, timersArmed++});
}

void vglutMainLoop() {
  manualPacing = EM_ASM_INT({ return Module['manualPacing'] ? 1 : 0; });
  emscripten_set_main_loop(animationFrame, 0, 1);
}

// The browser shows the canvas when the animation frame ends. A timed replay times each frame,
// and the fill pass, until the GPU has finished it, as the native demo does with glFinish: but
// WebGL's finish waits for nothing in Chromium, so a pixel is read back instead.
void vglutSwapBuffers() {
  vglSendQueued();
  if (idleFreely) {
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  }
}
void vglutPostRedisplay() {}

// ---- For the page and its tests (browser_loop.h) ----

void setGameKeys(bool (*gameAnswers)(unsigned char)) { gameAnswersKey = gameAnswers; }

void runIdleFreely() { idleFreely = true; }

void stopBrowserLoop() {
  if (stopped) return;
  stopped = true;
  emscripten_cancel_main_loop();
  // What the game added to the page goes with it: a stopped game's module may stay alive a
  // while (the page keeps the last one for its recording), its key listener must not.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  vglShutDown();
}

void runTicksNow(int n, void (*afterEach)()) {
  for (int i = 0; i < n && !stopped; ++i) {
    if (timers.empty()) return;
    const double next = std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
                          return a.due < b.due;
                        })->due;
    runDueTimer(next);
    if (afterEach) afterEach();
  }
}

void drawFrameNow() {
  if (!stopped && displayCallback) displayCallback();
}

long browserFramesDrawn() { return framesDrawn; }
long browserTimersRun() { return timersRun; }
