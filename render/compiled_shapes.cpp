#include "render/compiled_shapes.h"

#include <GL/gl.h>

#include "render/frame_recording.h"

void callCompiledShape(unsigned& list, const std::function<void()>& draw) {
  if (list == 0) {
    list = glGenLists(1);
    if (list == 0) {  // no list to be had: draw it call by call
      draw();
      return;
    }
    const ListCompileBreak apart;
    glNewList(list, GL_COMPILE);
    draw();
    glEndList();
  }
  glCallList(list);
}
