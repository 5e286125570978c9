#pragma once
// A run of elements drawn in one shared GL state: the texture bound once, and the diffuse
// material set only when it changes. The frame opens one for its walls and for each stretch of
// plain floor tiles; nothing but those elements is drawn while it is open.
//
// Every diffuse material of the game is set through setDiffuseMaterial, so an open run always
// knows the material GL holds. Debug builds check that against GL each time a run leaves a
// material out: a glMaterialfv made past this type inside a run stops the program there instead
// of colouring the next element wrongly.
class DrawRun {
 public:
  // `texture`: the texture to bind for the whole run, or 0 for none. Runs do not nest.
  explicit DrawRun(unsigned texture);
  ~DrawRun();
  DrawRun(const DrawRun&) = delete;
  DrawRun& operator=(const DrawRun&) = delete;

 private:
  friend void setDiffuseMaterial(const float rgba[4]);
  void setMaterial(const float rgba[4]);

  unsigned texture_;
  bool materialSet_ = false;  // material_ holds what this run last set
  float material_[4] = {};
};

// Sets the diffuse material of front faces, as glMaterialfv(GL_FRONT, GL_DIFFUSE, rgba) does;
// inside a run, only when it differs from the one the run set last.
void setDiffuseMaterial(const float rgba[4]);
