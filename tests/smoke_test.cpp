#include <GL/gl.h>
#include <gtest/gtest.h>

#include "game/main.h"
#include "support/gl_window.h"

// The shipped maze builds and a later frame draws without GL errors.
TEST(Smoke, ShippedMazeBuildsAndDraws) {
  ensureGlWindow();
  resetGame();
  readMaze();
  display();
  display();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(wallVector.empty());
  EXPECT_FALSE(spaceVector.empty());
  EXPECT_EQ(startVector.size(), 1u);
}
