// The sound guide's decisions: only reads the world.
#include "game/ear_guide.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "game/maze.h"
#include "game/trig.h"
#include "game/world.h"

namespace {

constexpr float kCell = 5.0f;  // world units a cell

// A cell the walk stops at: a wall or the void, and a door, which may block.
bool stopsTheWalk(int row, int col) {
  const CellMeaning& meaning = meaningOf(cellAt(row, col));
  return !meaning.playerEnters || meaning.kind == CellKind::Door || !meaning.meansSomething();
}

// Where a point of the world is from the eye: degrees from the heading (positive to the left)
// and cells away.
GuideSound placeOf(GuideSoundKind kind, float x, float y) {
  const SineCosine h = sineCosine(radiansOf(camera.getAngle()));
  const double dx = x - camera.getEyesX(), dy = y - camera.getEyesY();
  // Ahead is (-cos, -sin); a left turn raises the heading, so left is (sin, -cos).
  const double ahead = -h.cosine * dx - h.sine * dy;
  const double left = h.sine * dx - h.cosine * dy;
  GuideSound sound;
  sound.kind = kind;
  sound.bearing = static_cast<float>(std::atan2(left, ahead) * 180.0 / 3.141592653589793);
  sound.distance = static_cast<float>(std::sqrt(dx * dx + dy * dy) / kCell);
  return sound;
}

float cellCentre(int index) { return index * kCell + kCell / 2; }

bool nearestOrb(GuideSound& sound) {
  float best = std::numeric_limits<float>::max();
  for (const orb& o : orbVector) {
    if (o.getOrbTaken()) continue;
    const GuideSound place = placeOf(GuideSoundKind::Orb, cellCentre(o.getPositionX()), cellCentre(o.getPositionY()));
    if (place.distance < best) best = place.distance, sound = place;
  }
  return best != std::numeric_limits<float>::max();
}

// The nearest teleporter other than one the player stands in.
bool nearestTeleporter(GuideSound& sound) {
  float best = std::numeric_limits<float>::max();
  for (const teleporter& t : teleporterVector) {
    const GuideSound place =
        placeOf(GuideSoundKind::Teleporter, cellCentre(t.getPositionX()), cellCentre(t.getPositionY()));
    if (place.distance >= 1.0f && place.distance < best) best = place.distance, sound = place;
  }
  return best != std::numeric_limits<float>::max();
}

}  // namespace

int freeCellsAhead() {
  const SineCosine h = sineCosine(radiansOf(camera.getAngle()));
  int row = cellOf(camera.getEyesX()), col = cellOf(camera.getEyesY());
  int free = 0;
  // Half a unit at a time, so that no cell the line crosses is skipped by more than a corner.
  for (int step = 1; free < kGuideMostFreeCells && step <= 2 * kCell * (kGuideMostFreeCells + 1); ++step) {
    const int r = cellOf(static_cast<float>(camera.getEyesX() - h.cosine * step * 0.5));
    const int c = cellOf(static_cast<float>(camera.getEyesY() - h.sine * step * 0.5));
    if (r == row && c == col) continue;
    if (stopsTheWalk(r, c)) break;
    row = r, col = c;
    ++free;
  }
  return free;
}

void EarGuide::beforeTick() {
  eyeX_ = camera.getEyesX();
  eyeY_ = camera.getEyesY();
  stepAsked_ = flags[kForwardRequest] != 0;
  turnAsked_ = flags[kLeftRequest] != 0 || flags[kRightRequest] != 0;
  orbs_ = orbCounter.getOrbs();
  ottos_ = ottoCounter.getOttos();
}

GuideOutput EarGuide::afterTick() {
  GuideOutput out;
  const bool moved = camera.getEyesX() != eyeX_ || camera.getEyesY() != eyeY_;
  if (stepAsked_ && !moved) {
    out.sounds.push_back({GuideSoundKind::Bump});
  } else if (stepAsked_ || turnAsked_) {
    GuideSound ahead;
    ahead.freeCells = freeCellsAhead();
    out.sounds.push_back(ahead);
  }
  if (orbCounter.getOrbs() > orbs_)
    out.news.push_back("orb taken, " + std::to_string(orbCounter.getOrbs()) + " of " +
                       std::to_string(orbVector.size()));
  if (ottoCounter.getOttos() > ottos_) out.news.push_back("otto caught, " + std::to_string(ottoCounter.getOttos()));
  // A step carries the eye one unit; further is a teleport.
  if (std::abs(camera.getEyesX() - eyeX_) > kCell || std::abs(camera.getEyesY() - eyeY_) > kCell) {
    const char landed = cellAt(cellOf(camera.getEyesX()), cellOf(camera.getEyesY()));
    out.news.push_back(std::string("teleported to ") + landed);
  }

  const long long phase = tick_++ % kGuidePulseTicks;
  GuideSound place;
  if (phase == 0 && nearestOrb(place)) out.sounds.push_back(place);
  if (phase == kGuidePulseTicks / 3) {
    for (const otto& o : ottos)
      if (!o.isFrozen()) out.sounds.push_back(placeOf(GuideSoundKind::Otto, o.getX(), o.getY()));
  }
  if (phase == 2 * kGuidePulseTicks / 3 && nearestTeleporter(place)) out.sounds.push_back(place);
  return out;
}

GuideTone toneOf(const GuideSound& sound) {
  GuideTone tone;
  // Sources grow quieter with distance, never quite silent, and stay below the cues.
  const float far = 0.5f / (1.0f + sound.distance / 4.0f);
  switch (sound.kind) {
    case GuideSoundKind::Ahead:
      // A whole tone higher for each free cell: from 220 Hz against a wall to 554 Hz at eight.
      tone = {GuideTimbre::Pure, 220.0f * std::pow(2.0f, sound.freeCells / 6.0f), 0.0f, 0.3f};
      break;
    case GuideSoundKind::Bump: tone = {GuideTimbre::Thud, 90.0f, 0.0f, 0.6f}; break;
    case GuideSoundKind::Orb: tone = {GuideTimbre::Bell, 880.0f, sound.bearing, far}; break;
    case GuideSoundKind::Otto: tone = {GuideTimbre::Buzz, 330.0f, sound.bearing, far}; break;
    case GuideSoundKind::Teleporter: tone = {GuideTimbre::Warble, 440.0f, sound.bearing, far}; break;
  }
  return tone;
}
