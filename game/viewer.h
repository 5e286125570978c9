#pragma once

// The player: an eye at height 5 that turns in fixed steps and walks one unit at a time,
// remembering the step it took last so the collision rules can keep, slide or undo it.
// Floats are stored; arithmetic is done in double. Heading 0 looks along -x.
class viewer {
 public:
  void initialize(int x, int y);
  float getEyesX() const { return eyesX; }
  float getEyesY() const { return eyesY; }
  float getEyesZ() const { return eyesZ; }
  float getLookAtX() const { return lookAtX; }
  float getLookAtY() const { return lookAtY; }
  float getLookAtZ() const { return lookAtZ; }
  float getAngle() const { return angle; }
  void turnLeft();
  void turnRight();
  void moveForward();
  int getCurrentPositionX() const { return currentPositionX; }
  int getCurrentPositionY() const { return currentPositionY; }
  int getNextPositionX() const { return nextPositionX; }
  int getNextPositionY() const { return nextPositionY; }
  float getCurrentEyesX() const { return currentEyesX; }
  float getCurrentEyesY() const { return currentEyesY; }
  float getNextEyesX() const { return nextEyesX; }
  float getNextEyesY() const { return nextEyesY; }
  void newXoldY();
  void oldXnewY();
  void oldXoldY();
  void changeEyes(int x, int y);
  void lookAt() const;
  void lookFromAbove() const;
  void drawPointer() const;

 private:
  void turnBy(double degrees);
  void aimOneUnitAhead();
  float eyesX, eyesY, eyesZ;
  float lookAtX, lookAtY, lookAtZ;
  int currentPositionX, currentPositionY;
  int nextPositionX, nextPositionY;
  float currentEyesX, currentEyesY;
  float nextEyesX, nextEyesY;
  float angle;
};

// A heading in degrees as the rules turn it into radians: in double, with pi taken as 3.14,
// rounded to float.
float radiansOf(float degrees);

// The cell of a world coordinate: v / 5 truncated toward zero.
inline int cellOf(float v) { return static_cast<int>(v / 5.0); }
