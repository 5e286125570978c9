#include "render/compiled_faces.h"

#include <GL/gl.h>

#include <map>
#include <utility>

#include "render/frame_recording.h"

namespace {
// By model and style (its three switches as bits); the models live in loadModel's map until
// forgetLoadedModels, which forgets these lists first.
std::map<std::pair<const ModelGeometry*, int>, GLuint>& lists() {
  static std::map<std::pair<const ModelGeometry*, int>, GLuint> byModel;
  return byModel;
}

int styleBits(FaceStyle style) {
  return (style.textureCorners ? 1 : 0) | (style.sendNormals ? 2 : 0) | (style.firstFaceNormal ? 4 : 0);
}
}  // namespace

void callCompiledFaces(const ModelGeometry& model, FaceStyle style,
                       void (*submit)(const ModelGeometry&, FaceStyle)) {
  GLuint& list = lists()[{&model, styleBits(style)}];
  if (list == 0) {
    list = glGenLists(1);
    if (list == 0) {  // no list to be had: draw as if compiling were off
      lists().erase({&model, styleBits(style)});
      submit(model, style);
      return;
    }
    const ListCompileBreak apart;
    glNewList(list, GL_COMPILE);
    submit(model, style);
    glEndList();
  }
  glCallList(list);
}

void forgetCompiledFaces() {
  for (const auto& [key, list] : lists()) glDeleteLists(list, 1);
  lists().clear();
}
