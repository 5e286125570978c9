/*
 * Keeps one display list per shape name: the first call compiles the given drawing into it, and
 * later calls with that name replay it.
 */
#include "render/compiled_shapes.h"

#include <GL/gl.h>

#include <map>
#include <string>

#include "render/frame_recording.h"

namespace {
// std::less<> lets find take the string_view directly.
std::map<std::string, GLuint, std::less<>>& lists() {
  static std::map<std::string, GLuint, std::less<>> byShape;
  return byShape;
}
}  // namespace

void callCompiledShape(std::string_view shape, const std::function<void()>& draw) {
  auto found = lists().find(shape);
  if (found == lists().end()) {
    const GLuint list = glGenLists(1);
    if (list == 0) {  // no list to be had: draw it call by call
      draw();
      return;
    }
    {
      const ListCompileBreak apart;
      glNewList(list, GL_COMPILE);
      draw();
      glEndList();
    }
    // Stored only after compiling, so a shape that got no list tries again on its next call.
    found = lists().emplace(std::string(shape), list).first;
  }
  glCallList(found->second);
}

void forgetCompiledShapes() {
  for (const auto& [shape, list] : lists()) glDeleteLists(list, 1);
  lists().clear();
}
