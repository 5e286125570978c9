/*
 * Builds one line of text by appending values through snprintf: the eye and heading, both
 * counters, five fields per otto, then one '0' or '1' per orb and per freezer in list order.
 */
#include "game/state_line.h"

#include <cstdio>

#include "game/world.h"

namespace {
// Every value passes through a double; %.9g keeps nine significant digits, which tells any two
// floats apart.
void append(std::string& line, const char* format, double a) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a);
  line += buffer;
}
}  // namespace

std::string gameStateLine() {
  std::string line = "eye";
  append(line, " %.9g", camera.getEyesX());
  append(line, " %.9g", camera.getEyesY());
  append(line, " %.9g", camera.getEyesZ());
  append(line, " heading %.9g", camera.getAngle());
  append(line, " orbs %.0f", orbCounter.getOrbs());
  append(line, " ottos %.0f", ottoCounter.getOttos());
  for (const otto& o : ottos) {
    append(line, " otto %.9g", o.getX());
    append(line, " %.9g", o.getY());
    append(line, " cell %.0f", cellOf(o.getX()));
    append(line, " %.0f", cellOf(o.getY()));
    append(line, " frozen %.0f", o.isFrozen());
  }
  line += " orbs-taken ";
  for (const orb& o : orbVector) line += o.getOrbTaken() ? '1' : '0';
  line += " freezers-taken ";
  for (const freezer& f : freezerVector) line += f.getFreezerTaken() ? '1' : '0';
  return line;
}
