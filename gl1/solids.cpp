// The four GLUT solids the game draws, tessellated the way GLUT tessellates them (rings of
// slices and stacks), made once per size and kept.
#include <cmath>
#include <map>
#include <tuple>

#include "context.h"
#include "display_lists.h"

namespace {
struct Point {
  double x, y, z;
};

// Narrows a double-precision position and normal to the float Vertex the renderer takes; texture
// coordinates stay zero because the solids carry none.
Vertex vertex(Point p, Point n) {
  return {{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)},
          {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)},
          {0, 0}};
}

// A triangle turned so that its front faces the way its vertex normals point (outward).
void addTriangle(std::vector<Vertex>& out, const Vertex& a, const Vertex& b, const Vertex& c) {
  // The face normal is the cross product (b−a)×(c−a), and facing sums its dot product with the
  // three vertex normals. For example, a=(0,0,0), b=(1,0,0), c=(0,1,0) gives n=(0,0,1). With
  // vertex normals (0,0,1), facing is 3 and the order is kept; with (0,0,−1), facing is −3 and
  // a,c,b is emitted. A degenerate triangle has a zero normal and facing 0, so it keeps its order.
  const float u[3] = {b.position[0] - a.position[0], b.position[1] - a.position[1], b.position[2] - a.position[2]};
  const float v[3] = {c.position[0] - a.position[0], c.position[1] - a.position[1], c.position[2] - a.position[2]};
  const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  float facing = 0;
  for (const Vertex* p : {&a, &b, &c}) facing += n[0] * p->normal[0] + n[1] * p->normal[1] + n[2] * p->normal[2];
  if (facing >= 0)
    out.insert(out.end(), {a, b, c});
  else
    out.insert(out.end(), {a, c, b});
}

// Splits the quad along the a–c diagonal, and each half is turned on its own.
void addQuad(std::vector<Vertex>& out, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  addTriangle(out, a, b, c);
  addTriangle(out, a, c, d);
}

// theta runs from 0 (the +z pole) at stack 0 to π (the −z pole) at stack == stacks. For example,
// stacks=2 and stack=1 give π/2, the equator. slice == slices gives phi = 2π, which closes the
// ring on slice 0's point.
Point onSphere(double radius, int stack, int stacks, int slice, int slices) {
  const double theta = M_PI * stack / stacks, phi = 2 * M_PI * slice / slices;
  return {radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi), radius * std::cos(theta)};
}

Point unit(Point p) {
  const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  // A zero-length vector gets (0,0,1) instead of a division by zero.
  return r == 0 ? Point{0, 0, 1} : Point{p.x / r, p.y / r, p.z / r};
}

std::vector<Vertex> solidSphere(double radius, int slices, int stacks) {
  std::vector<Vertex> out;
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      const Point a = onSphere(radius, i, stacks, j, slices), b = onSphere(radius, i + 1, stacks, j, slices);
      const Point c = onSphere(radius, i + 1, stacks, j + 1, slices), d = onSphere(radius, i, stacks, j + 1, slices);
      // Points a and d of the first stack both sit at the north pole, because sin 0 is 0, so the
      // quad shrinks to triangle a,b,c. In the last stack, b and c both sit at the south pole,
      // leaving a,b,d.
      if (i == 0)
        addTriangle(out, vertex(a, unit(a)), vertex(b, unit(b)), vertex(c, unit(c)));
      else if (i == stacks - 1)
        addTriangle(out, vertex(a, unit(a)), vertex(b, unit(b)), vertex(d, unit(d)));
      else
        addQuad(out, vertex(a, unit(a)), vertex(b, unit(b)), vertex(c, unit(c)), vertex(d, unit(d)));
    }
  return out;
}

// Lines along every slice from pole to pole, and a circle at every stack between the poles.
std::vector<Vertex> wireSphere(double radius, int slices, int stacks) {
  std::vector<Vertex> out;
  // Each of the slices*stacks segments goes along a meridian; then (stacks−1)*slices segments go
  // around the inner circles. For example, slices=4 and stacks=3 give 12+8 segments, which is 40
  // vertices. Circles at i=0 and i=stacks would collapse to a pole, so they are skipped.
  for (int j = 0; j < slices; ++j)
    for (int i = 0; i < stacks; ++i) {
      const Point a = onSphere(radius, i, stacks, j, slices), b = onSphere(radius, i + 1, stacks, j, slices);
      out.insert(out.end(), {vertex(a, unit(a)), vertex(b, unit(b))});
    }
  for (int i = 1; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      const Point a = onSphere(radius, i, stacks, j, slices), b = onSphere(radius, i, stacks, j + 1, slices);
      out.insert(out.end(), {vertex(a, unit(a)), vertex(b, unit(b))});
    }
  return out;
}

// A tube of `sides` around a ring of `rings` in the z = 0 plane. With two sides the tube is a
// flat band, seen from above and from below alike: both windings are drawn.
std::vector<Vertex> solidTorus(double inner, double outer, int sides, int rings) {
  std::vector<Vertex> out;
  // phi goes around the z axis and theta around the tube. The normal is the unit direction from
  // the tube's centre line, and ring == rings or side == sides wraps through cos and sin, so no
  // modulo is needed.
  auto at = [&](int ring, int side) {
    const double phi = 2 * M_PI * ring / rings, theta = 2 * M_PI * side / sides;
    const Point p{std::cos(phi) * (outer + std::cos(theta) * inner), std::sin(phi) * (outer + std::cos(theta) * inner),
                  std::sin(theta) * inner};
    const Point n{std::cos(phi) * std::cos(theta), std::sin(phi) * std::cos(theta), std::sin(theta)};
    return vertex(p, n);
  };
  for (int i = 0; i < sides; ++i)
    for (int j = 0; j < rings; ++j) {
      const Vertex a = at(j, i), b = at(j + 1, i), c = at(j + 1, i + 1), d = at(j, i + 1);
      // With two sides, theta is 0 or π and every point lies in z=0. Passes i=0 and i=1 cover the
      // same band in opposite directions, so each winding appears once. addTriangle is bypassed
      // because the in-plane vertex normals are perpendicular to the face, which would leave its
      // choice to rounding.
      if (sides <= 2) {
        out.insert(out.end(), {a, b, c, a, c, d});
      } else {
        addQuad(out, a, b, c, d);
      }
    }
  return out;
}

// A cone on the z = 0 plane with its tip at z = height, and its base disc.
std::vector<Vertex> solidCone(double base, double height, int slices, int stacks) {
  std::vector<Vertex> out;
  const double slant = std::sqrt(height * height + base * base);
  // Normal components for the slant side. For example, base=3 and height=4 give slant=5, so the
  // normal is (0.8cosφ, 0.8sinφ, 0.6). A zero base and height fall back to (0,0,1) instead of
  // dividing by zero.
  const double cosn = slant == 0 ? 0 : height / slant, sinn = slant == 0 ? 1 : base / slant;
  auto side = [&](int stack, int slice) {
    // The radius shrinks linearly from base at stack 0 to zero at the tip, while z rises by
    // height/stacks per stack.
    const double phi = 2 * M_PI * slice / slices, r = base * (stacks - stack) / stacks;
    return vertex({r * std::cos(phi), r * std::sin(phi), height * stack / stacks},
                  {std::cos(phi) * cosn, std::sin(phi) * cosn, sinn});
  };
  for (int j = 0; j < slices; ++j) {
    const double phi0 = 2 * M_PI * j / slices, phi1 = 2 * M_PI * (j + 1) / slices;
    // The base disc is a fan from its centre with normals −z, so addTriangle turns each triangle
    // to face downward.
    addTriangle(out, vertex({0, 0, 0}, {0, 0, -1}),
                vertex({base * std::cos(phi0), base * std::sin(phi0), 0}, {0, 0, -1}),
                vertex({base * std::cos(phi1), base * std::sin(phi1), 0}, {0, 0, -1}));
    for (int i = 0; i < stacks; ++i) {
      // In the top stack, side(i+1, j) and side(i+1, j+1) both lie at the tip (r=0), so one
      // triangle is enough.
      if (i == stacks - 1)
        addTriangle(out, side(i, j), side(i, j + 1), side(i + 1, j));
      else
        addQuad(out, side(i, j), side(i, j + 1), side(i + 1, j + 1), side(i + 1, j));
    }
  }
  return out;
}

enum Kind { kSphere, kWireSphere, kTorus, kCone };

// Tessellations are kept in context().shapes.solids, keyed by kind and all four arguments compared
// exactly. A repeated call therefore reuses the vertices, but a radius differing in the last bit
// makes a new entry.
void queueSolid(Kind kind, double a, double b, int c, int d) {
  auto& made = context().shapes.solids;
  // Non-positive counts return before anything is built or cached, and onSphere would divide by
  // them.
  if (c <= 0 || d <= 0) return;
  const std::tuple<int, double, double, int, int> key{kind, a, b, c, d};
  auto found = made.find(key);
  if (found == made.end()) {
    Mesh mesh;
    switch (kind) {
      case kSphere: mesh = {GL_TRIANGLES, solidSphere(a, c, d)}; break;
      case kWireSphere: mesh = {GL_LINES, wireSphere(a, c, d)}; break;
      case kTorus: mesh = {GL_TRIANGLES, solidTorus(a, b, c, d)}; break;
      case kCone: mesh = {GL_TRIANGLES, solidCone(a, b, c, d)}; break;
    }
    found = made.emplace(key, mesh).first;
  }
  const Mesh& mesh = found->second;
  if (context().lists.compiling) {
    // Into the list being compiled, as GL records the calls GLUT makes; the normals come with it.
    compilePrimitive({true, mesh.mode, mesh.vertices, std::vector<std::uint8_t>(mesh.vertices.size(), 0)});
    return;
  }
  // Outside list compilation, the cached mesh is queued for drawing through queueMesh (context.h).
  queueMesh(mesh);
}
}  // namespace

// Spheres pass 0 for the unused second size, so spheres of equal radius and counts share one cache
// entry.
void vglutSolidSphere(GLdouble radius, GLint slices, GLint stacks) { queueSolid(kSphere, radius, 0, slices, stacks); }
void vglutWireSphere(GLdouble radius, GLint slices, GLint stacks) {
  queueSolid(kWireSphere, radius, 0, slices, stacks);
}
void vglutSolidTorus(GLdouble innerRadius, GLdouble outerRadius, GLint sides, GLint rings) {
  queueSolid(kTorus, innerRadius, outerRadius, sides, rings);
}
void vglutSolidCone(GLdouble base, GLdouble height, GLint slices, GLint stacks) {
  queueSolid(kCone, base, height, slices, stacks);
}
