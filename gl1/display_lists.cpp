// Display lists, as GL keeps them for what the layer records: geometry and the current
// attributes. A vertex takes the normal and texture coordinate the list set before it, or else
// those current when the list is called; a colour the list sets applies to the primitives after
// it. Every other call made while a list is compiled is carried out at once (and reported).
#include "display_lists.h"

#include <algorithm>

#include "level_of_detail.h"

void compileVertex(OpenPrimitive& p, float x, float y, float z) {
  const DisplayList& list = context().lists.compiled;
  const auto& n = list.last.normal;
  const auto& t = list.last.texCoord;
  p.vertices.push_back({{x, y, z}, {n[0], n[1], n[2]}, {t[0], t[1]}});
  p.inherits.push_back(
      static_cast<std::uint8_t>((list.setsNormal ? 0 : kInheritsNormal) | (list.setsTexCoord ? 0 : kInheritsTexCoord)));
}

void compileNormal(const std::array<float, 3>& normal) {
  DisplayList& list = context().lists.compiled;
  list.setsNormal = true;
  list.last.normal = normal;
}

void compileTexCoord(const std::array<float, 2>& texCoord) {
  DisplayList& list = context().lists.compiled;
  list.setsTexCoord = true;
  list.last.texCoord = texCoord;
}

void compileColor(const std::array<float, 4>& color) {
  DisplayLists& lists = context().lists;
  lists.compiled.setsColor = true;
  lists.compiled.last.color = color;
  lists.colorPending = true;
}

// Primitives join the run before them unless a colour was set in between or their kind differs.
void compilePrimitive(const OpenPrimitive& p) {
  DisplayLists& lists = context().lists;
  DisplayList& list = lists.compiled;
  const GLenum mode = pieceMode(p.mode);
  if (list.runs.empty() || lists.colorPending || list.runs.back().mesh.mode != mode) {
    list.runs.push_back({{mode, {}}, lists.colorPending, list.last.color, {}, false, false, {}, {}});
    lists.colorPending = false;
  }
  ListRun& run = list.runs.back();
  std::vector<std::uint32_t> indices;
  pieceIndices(p.mode, p.vertices.size(), indices);
  for (const std::uint32_t i : indices) {
    run.mesh.vertices.push_back(p.vertices[i]);
    const std::uint8_t inherits = p.inherits[i];
    if (inherits != 0 || !run.inherits.empty()) {
      run.inherits.resize(run.mesh.vertices.size() - 1, 0);  // those before inherit nothing
      run.inherits.push_back(inherits);
    }
    run.inheritsNormal = run.inheritsNormal || (inherits & kInheritsNormal);
    run.inheritsTexCoord = run.inheritsTexCoord || (inherits & kInheritsTexCoord);
  }
}

GLuint vglGenLists(GLsizei range) {
  if (range < 0) {
    reportMisuse(GL_INVALID_VALUE, "glGenLists of a negative range");
    return 0;
  }
  if (range == 0) return 0;
  GLuint& next = context().lists.nextName;
  const GLuint first = next;
  next += static_cast<GLuint>(range);
  return first;
}

void vglNewList(GLuint name, GLenum mode) {
  DisplayLists& lists = context().lists;
  if (lists.compiling) return reportMisuse(GL_INVALID_OPERATION, "glNewList while a list is compiled");
  if (name == 0) return reportMisuse(GL_INVALID_VALUE, "glNewList of list 0");
  if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)
    return reportMisuse(GL_INVALID_ENUM, "glNewList with a mode other than GL_COMPILE or GL_COMPILE_AND_EXECUTE");
  lists.compiling = true;
  lists.compilingName = name;
  lists.executeAtEnd = mode == GL_COMPILE_AND_EXECUTE;
  lists.colorPending = false;
  lists.compiled = DisplayList{};
}

void vglEndList() {
  DisplayLists& lists = context().lists;
  if (!lists.compiling) return reportMisuse(GL_INVALID_OPERATION, "glEndList without glNewList");
  if (context().primitive.open) return reportMisuse(GL_INVALID_OPERATION, "glEndList inside glBegin/glEnd");
  lists.compiling = false;
  DisplayList& replaced = lists.byName[lists.compilingName];
  forgetResident(replaced);
  replaced = std::move(lists.compiled);
  if (lists.executeAtEnd) vglCallList(lists.compilingName);
}

void vglCallList(GLuint name) {
  reportIfCompiling("glCallList");
  Context& c = context();
  const auto found = c.lists.byName.find(name);
  if (found == c.lists.byName.end()) return;  // GL calls an undefined list as an empty one
  DisplayList& list = found->second;
  // Inherited attributes are those current as the call begins, whatever the list sets later.
  const CurrentAttributes atCall = c.current;
  for (ListRun& run : list.runs) {
    if (run.setsColor) c.current.color = run.color;
    // A normal counts only under lighting, a texture coordinate only with texturing on.
    const bool fillNormals = run.inheritsNormal && c.fixed.lighting;
    const bool fillTexCoords = run.inheritsTexCoord && c.fixed.texturing;
    ListRun& drawn = detailFor(run);
    if (!fillNormals && !fillTexCoords) {
      drawn.mesh.vertices.size() >= kResidentRunVertices ? drawResident(drawn) : queueMesh(drawn.mesh);
      continue;
    }
    std::vector<Vertex> vertices = drawn.mesh.vertices;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      Vertex& v = vertices[i];
      if (fillNormals && (drawn.inherits[i] & kInheritsNormal))
        std::copy(atCall.normal.begin(), atCall.normal.end(), v.normal);
      if (fillTexCoords && (drawn.inherits[i] & kInheritsTexCoord))
        std::copy(atCall.texCoord.begin(), atCall.texCoord.end(), v.texCoord);
    }
    queueVertices(run.mesh.mode, vertices.data(), vertices.size());
  }
  if (list.setsNormal) c.current.normal = list.last.normal;
  if (list.setsTexCoord) c.current.texCoord = list.last.texCoord;
  if (list.setsColor) c.current.color = list.last.color;
}

void vglDeleteLists(GLuint first, GLsizei range) {
  if (range < 0) return reportMisuse(GL_INVALID_VALUE, "glDeleteLists of a negative range");
  auto& byName = context().lists.byName;
  for (GLsizei i = 0; i < range; ++i) {
    const auto found = byName.find(first + static_cast<GLuint>(i));
    if (found == byName.end()) continue;
    forgetResident(found->second);
    byName.erase(found);
  }
}
