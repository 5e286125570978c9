// The layer's stroke font, drawn with line segments in units where a capital stands 100 high on
// the baseline, like GLUT's Roman font, which the game's text placement assumes. The shapes are
// the layer's own: digits, the letters of the game's lines, and a few signs. Other characters
// advance like a blank.
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "context.h"

namespace {
// advance is how far the pen moves right after the glyph, in the same units as its points.
struct Glyph {
  float advance;
  // Polylines: "x,y x,y ...", separated by ';'.
  const char* strokes;
};

const std::map<int, Glyph>& glyphs() {
  // Built once, on the first call, and keyed by character code.
  static const std::map<int, Glyph> table = {
      {' ', {50, ""}},
      {'-', {60, "0,40 40,40"}},
      {':', {30, "10,55 10,45;10,10 10,0"}},
      {'.', {30, "10,10 10,0"}},
      {'0', {80, "10,0 50,0 60,10 60,90 50,100 10,100 0,90 0,10 10,0"}},
      {'1', {80, "15,80 30,100 30,0;15,0 45,0"}},
      {'2', {80, "0,85 15,100 45,100 60,85 60,60 0,0 60,0"}},
      {'3', {80, "0,100 60,100 30,60 45,60 60,45 60,15 45,0 15,0 0,15"}},
      {'4', {80, "45,0 45,100 0,30 60,30"}},
      {'5', {80, "60,100 0,100 0,55 40,55 60,40 60,15 45,0 0,0"}},
      {'6', {80, "55,100 20,100 0,75 0,15 15,0 45,0 60,15 60,40 45,55 0,55"}},
      {'7', {80, "0,100 60,100 20,0"}},
      {'8', {80, "15,55 0,70 0,85 15,100 45,100 60,85 60,70 45,55 15,55 0,40 0,15 15,0 45,0 60,15 60,40 45,55"}},
      {'9', {80, "5,0 40,0 60,25 60,85 45,100 15,100 0,85 0,60 15,45 60,45"}},
      {'O', {90, "20,0 50,0 70,20 70,80 50,100 20,100 0,80 0,20 20,0"}},
      {'a', {70, "5,55 15,60 40,60 50,50 50,0;50,35 10,35 0,25 0,10 10,0 35,0 50,15"}},
      {'b', {75, "0,100 0,0;0,45 15,60 40,60 55,45 55,15 40,0 15,0 0,15"}},
      {'e', {70, "0,30 50,30 50,45 35,60 15,60 0,45 0,15 15,0 45,0"}},
      {'k', {70, "0,100 0,0;45,60 0,20;15,35 50,0"}},
      {'n', {70, "0,60 0,0;0,40 20,60 40,60 50,50 50,0"}},
      {'o', {70, "15,0 40,0 55,15 55,45 40,60 15,60 0,45 0,15 15,0"}},
      {'r', {65, "0,60 0,0;0,40 20,60 45,60"}},
      {'s', {70, "50,50 40,60 10,60 0,50 0,38 10,30 40,30 50,22 50,10 40,0 10,0 0,10"}},
      {'t', {60, "15,95 15,10 25,0 40,0;0,60 40,60"}},
  };
  return table;
}

const Glyph& glyphOf(int character) {
  // Any character missing from the table gets this glyph: no strokes, and the space's advance of
  // 50.
  static const Glyph blank{50, ""};
  const auto found = glyphs().find(character);
  return found == glyphs().end() ? blank : found->second;
}

// Strokes are split at ';' into polylines and each polyline at whitespace into "x,y" points, with
// one line segment per consecutive pair. For example, ':' gives (10,55)–(10,45) and
// (10,10)–(10,0), which is four vertices. A polyline of n points yields n−1 segments; an empty
// string yields none.
std::vector<Vertex> segmentsOf(const Glyph& glyph) {
  std::vector<Vertex> out;
  std::stringstream strokes(glyph.strokes);
  for (std::string stroke; std::getline(strokes, stroke, ';');) {
    std::istringstream points(stroke);
    bool first = true;
    Vertex previous{};
    for (std::string point; points >> point;) {
      const auto comma = point.find(',');
      const Vertex v{
          {std::strtof(point.c_str(), nullptr), std::strtof(point.c_str() + comma + 1, nullptr), 0}, {0, 0, 1}, {0, 0}};
      if (!first) out.insert(out.end(), {previous, v});
      previous = v;
      first = false;
    }
  }
  return out;
}
}  // namespace

void vglutStrokeCharacter(void*, int character) {
  auto& meshes = context().shapes.glyphs;
  auto found = meshes.find(character);
  // The mesh is built once per character code, blanks included (they get an empty mesh), and kept
  // in context().shapes.glyphs.
  if (found == meshes.end()) {
    found = meshes.emplace(character, Mesh{GL_LINES, segmentsOf(glyphOf(character))}).first;
  }
  queueMesh(found->second);
  // The glyph is queued first and then the current matrix moves by its advance, so each character
  // is drawn at the old origin and the next one follows to its right.
  vglTranslatef(glyphOf(character).advance, 0, 0);
}

// Every advance in the table is a whole number, so the cast loses nothing. The font argument is
// ignored here as in vglutStrokeCharacter.
int vglutStrokeWidth(void*, int character) { return static_cast<int>(glyphOf(character).advance); }
