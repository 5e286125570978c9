#include "render/compiled_faces.h"

#include <GL/gl.h>

#include <map>
#include <utility>

#include "render/frame_recording.h"

namespace {
// By model and style; the models live until they are forgotten, which forgets these lists first.
std::map<std::pair<const void*, int>, GLuint>& lists() {
  static std::map<std::pair<const void*, int>, GLuint> byModel;
  return byModel;
}
}  // namespace

void callCompiledFaces(const void* model, int style, const std::function<void()>& submit) {
  GLuint& list = lists()[{model, style}];
  if (list == 0) {
    list = glGenLists(1);
    if (list == 0) {  // no list to be had: draw as if compiling were off
      lists().erase({model, style});
      submit();
      return;
    }
    const ListCompileBreak apart;
    glNewList(list, GL_COMPILE);
    submit();
    glEndList();
  }
  glCallList(list);
}

void forgetCompiledFaces() {
  for (const auto& [key, list] : lists()) glDeleteLists(list, 1);
  lists().clear();
}
