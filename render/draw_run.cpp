// Draw runs and the one way the game sets a material (see draw_run.h). The open run is the frame
// context's; the models reach it only through setDiffuseMaterial.
#include "render/draw_run.h"

#include <GL/gl.h>

#include <cassert>
#include <cstring>

#include "render/frame_context.h"
#include "render/frame_recording.h"

DrawRun::DrawRun(unsigned texture) : texture_(texture) {
  assert(!frameContext().run && "draw runs do not nest");
  if (texture_ != 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
  }
  frameContext().run = this;
}

DrawRun::~DrawRun() {
  if (texture_ != 0) glDisable(GL_TEXTURE_2D);
  frameContext().run = nullptr;
}

void DrawRun::setMaterial(const float rgba[4]) {
  if (materialSet_ && std::memcmp(rgba, material_, sizeof material_) == 0) {
#ifndef NDEBUG
    // (A frame being recorded has not carried out its calls yet, so GL cannot be asked then.)
    if (!FrameRecording::recording()) {
      float held[4];
      glGetMaterialfv(GL_FRONT, GL_DIFFUSE, held);
      assert(std::memcmp(held, material_, sizeof held) == 0 &&
             "a material was set inside a draw run without setDiffuseMaterial");
    }
#endif
    return;
  }
  glMaterialfv(GL_FRONT, GL_DIFFUSE, rgba);
  std::memcpy(material_, rgba, sizeof material_);
  materialSet_ = true;
}

void setDiffuseMaterial(const float rgba[4]) {
  if (DrawRun* run = frameContext().run)
    run->setMaterial(rgba);
  else
    glMaterialfv(GL_FRONT, GL_DIFFUSE, rgba);
}
