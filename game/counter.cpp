/*
 * Draws heads-up labels and numbers in the GLUT stroke font, in the colour setColor last stored.
 */
#include "game/counter.h"

#include <GL/freeglut.h>

#include <cstdio>

void counter::drawText(const char* text, float x, float y) const {
  glPushMatrix();
  glTranslatef(x, y, -20.0f);
  glScalef(0.01f, 0.01f, 0.01f);
  glColor3f(colour[0], colour[1], colour[2]);
  for (const char* c = text; *c; ++c) glutStrokeCharacter(GLUT_STROKE_ROMAN, *c);
  glPopMatrix();
}

void counter::drawNumber(int n, float x, float y) const {
  char digits[16];
  // Sixteen bytes hold any int's decimal form with its sign.
  std::snprintf(digits, sizeof digits, "%i", n);
  drawText(digits, x, y);
}
