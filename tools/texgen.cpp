// texgen: writes the three raw RGB textures of the game (3 bytes per pixel, rows first to last,
// no header, no padding) into the directory given as the only argument, "." by default:
//   wall-leaf2.raw  128 x 256  leafy hedge for the wall blocks
//   wall.raw        128 x 128  flagstones for the floor tiles
//   grass1.raw      128 x 128  grass for the doors (tinted by the door colour when drawn)
// Every image wraps around both edges, because the game repeats its textures. The random
// numbers come from a fixed seed and are turned into values by our own arithmetic, so the
// files come out the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Rgb {
  float r, g, b;
};

Rgb operator*(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }
Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb mix(Rgb a, Rgb b, float t) { return a * (1.0f - t) + b * t; }

class Image {
 public:
  Image(int width, int height) : width_(width), height_(height), pixels_(width * height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // Coordinates wrap, so whatever is drawn across an edge comes back on the other side.
  Rgb& at(int x, int y) { return pixels_[wrap(y, height_) * width_ + wrap(x, width_)]; }

  bool save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    for (const Rgb& p : pixels_) {
      const float channels[3] = {p.r, p.g, p.b};
      for (float c : channels) {
        out.put(static_cast<char>(static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f)));
      }
    }
    return static_cast<bool>(out);
  }

 private:
  static int wrap(int v, int n) { return ((v % n) + n) % n; }
  int width_, height_;
  std::vector<Rgb> pixels_;
};

// Uniform numbers from the raw engine output: the standard distributions may differ between
// library implementations, the engine itself may not.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  float unit() { return static_cast<float>(engine_() >> 8) / 16777216.0f; }
  float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

 private:
  std::mt19937 engine_;
};

// Value noise on a lattice that repeats every cellsX by cellsY cells, stretched over the image.
class PeriodicNoise {
 public:
  PeriodicNoise(int cellsX, int cellsY, Random& random) : cellsX_(cellsX), cellsY_(cellsY), values_(cellsX * cellsY) {
    for (float& v : values_) v = random.unit();
  }
  // u and v in image fractions: 0 to 1 covers the image once.
  float at(float u, float v) const {
    const float x = u * cellsX_, y = v * cellsY_;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = smooth(x - x0), fy = smooth(y - y0);
    const float top = lerp(lattice(x0, y0), lattice(x0 + 1, y0), fx);
    const float bottom = lerp(lattice(x0, y0 + 1), lattice(x0 + 1, y0 + 1), fx);
    return lerp(top, bottom, fy);
  }

 private:
  static float smooth(float t) { return t * t * (3.0f - 2.0f * t); }
  static float lerp(float a, float b, float t) { return a + (b - a) * t; }
  float lattice(int x, int y) const {
    x = ((x % cellsX_) + cellsX_) % cellsX_;
    y = ((y % cellsY_) + cellsY_) % cellsY_;
    return values_[y * cellsX_ + x];
  }
  int cellsX_, cellsY_;
  std::vector<float> values_;
};

// Several octaves of periodic noise, each twice as fine and half as strong; about 0 to 1.
class Fractal {
 public:
  Fractal(int cellsX, int cellsY, int octaves, Random& random) {
    for (int i = 0; i < octaves; ++i) layers_.emplace_back(cellsX << i, cellsY << i, random);
  }
  float at(float u, float v) const {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (const PeriodicNoise& layer : layers_) {
      sum += weight * layer.at(u, v);
      total += weight;
      weight *= 0.5f;
    }
    return sum / total;
  }

 private:
  std::vector<PeriodicNoise> layers_;
};

// Irregular flagstones: a periodic Voronoi tiling with dark mortar where two stones meet.
Image makeFloor() {
  Image image(128, 128);
  Random random(0x5107e);
  const int grid = 4, cell = 32;
  struct Stone {
    float x, y;
    Rgb color;
  };
  std::vector<Stone> stones;
  for (int gy = 0; gy < grid; ++gy) {
    for (int gx = 0; gx < grid; ++gx) {
      const float shade = random.between(0.62f, 0.80f);
      const float warmth = random.unit();
      const Rgb tint{0.99f + 0.05f * warmth, 0.97f, 0.93f - 0.07f * warmth};
      stones.push_back({(gx + random.between(0.2f, 0.8f)) * cell, (gy + random.between(0.2f, 0.8f)) * cell,
                        Rgb{tint.r * shade, tint.g * shade, tint.b * shade}});
    }
  }
  const Fractal grain(8, 8, 4, random);
  const Fractal blotches(4, 4, 2, random);
  const Rgb mortar{0.30f, 0.28f, 0.25f};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Nearest and second nearest stone centre, measured around the wrapped image.
      float nearest = 1e9f, second = 1e9f;
      const Stone* owner = nullptr;
      for (const Stone& s : stones) {
        float dx = std::fabs(x + 0.5f - s.x), dy = std::fabs(y + 0.5f - s.y);
        dx = std::min(dx, image.width() - dx);
        dy = std::min(dy, image.height() - dy);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < nearest) {
          second = nearest;
          nearest = d;
          owner = &s;
        } else if (d < second) {
          second = d;
        }
      }
      const float u = (x + 0.5f) / image.width(), v = (y + 0.5f) / image.height();
      const float edge = (second - nearest) * 0.5f;  // distance to the seam, in pixels
      const float grainValue = grain.at(u, v), blotch = blotches.at(u, v);
      Rgb stone = owner->color * (0.80f + 0.35f * grainValue + 0.15f * (blotch - 0.5f));
      stone = stone * std::min(1.0f, 0.82f + 0.06f * edge);  // worn, slightly rounded rims
      const float mortarWidth = 1.1f + 0.8f * blotch;
      const float t = std::clamp((edge - mortarWidth) / 0.8f, 0.0f, 1.0f);
      image.at(x, y) = mix(mortar * (0.8f + 0.4f * grainValue), stone, t);
    }
  }
  return image;
}

// A hedge: thousands of small pointed leaves piled on a dark tangle. Leaves laid down later
// sit further out of the hedge and catch more light.
Image makeHedge() {
  Image image(128, 256);
  Random random(0x1eaf);
  const Fractal depth(4, 8, 3, random);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const float d = depth.at((x + 0.5f) / image.width(), (y + 0.5f) / image.height());
      image.at(x, y) = Rgb{0.04f, 0.12f, 0.03f} * (0.6f + 0.8f * d);
    }
  }
  const int leaves = 2600;
  const float pi = 3.14159265f;
  for (int i = 0; i < leaves; ++i) {
    const float cx = random.between(0.0f, 128.0f), cy = random.between(0.0f, 256.0f);
    const float angle = random.between(0.0f, pi);
    const float length = random.between(3.0f, 5.5f), width = random.between(1.6f, 2.8f);
    const float ca = std::cos(angle), sa = std::sin(angle);
    const float light = 0.55f + 0.5f * static_cast<float>(i) / leaves;
    const Rgb base{random.between(0.16f, 0.32f), random.between(0.42f, 0.62f), random.between(0.08f, 0.18f)};
    const int reach = static_cast<int>(length) + 2;
    for (int oy = -reach; oy <= reach; ++oy) {
      for (int ox = -reach; ox <= reach; ++ox) {
        const int px = static_cast<int>(std::floor(cx)) + ox, py = static_cast<int>(std::floor(cy)) + oy;
        const float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
        const float along = (dx * ca + dy * sa) / length;
        const float across = (-dx * sa + dy * ca) / width;
        const float taper = 1.0f - 0.45f * along * along;  // pointed at both tips
        const float r = along * along + (across * across) / (taper * taper);
        if (r > 1.0f) continue;
        // Lit from one side of the midrib, darker toward the rim, the rib itself pale.
        float shade = light * (1.0f - 0.35f * r) * (across > 0.0f ? 1.0f : 0.82f);
        Rgb c = base * shade;
        if (std::fabs(across) < 0.12f && std::fabs(along) < 0.8f) c = mix(c, Rgb{0.55f, 0.70f, 0.35f} * light, 0.35f);
        image.at(px, py) = c;
      }
    }
  }
  return image;
}

// Grass: a mottled green ground under many thin blades, dark at the root and pale at the tip.
Image makeGrass() {
  Image image(128, 128);
  Random random(0x96a55);
  const Fractal ground(4, 4, 4, random);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const float g = ground.at((x + 0.5f) / image.width(), (y + 0.5f) / image.height());
      image.at(x, y) = mix(Rgb{0.16f, 0.32f, 0.08f}, Rgb{0.36f, 0.56f, 0.16f}, g);
    }
  }
  const int blades = 2200;
  for (int i = 0; i < blades; ++i) {
    float x = random.between(0.0f, 128.0f), y = random.between(0.0f, 128.0f);
    const float length = random.between(5.0f, 13.0f);
    float lean = random.between(-0.45f, 0.45f);
    const float bend = random.between(-0.04f, 0.04f);
    const Rgb root{random.between(0.10f, 0.22f), random.between(0.30f, 0.45f), random.between(0.04f, 0.10f)};
    const Rgb tip{random.between(0.45f, 0.62f), random.between(0.68f, 0.85f), random.between(0.18f, 0.32f)};
    const int steps = static_cast<int>(length * 2.0f);
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / steps;
      image.at(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) = mix(root, tip, t);
      // The first row lies at the foot of a door, so blades grow toward the last row; they bend a
      // little more the longer they get.
      x += 0.5f * lean;
      y += 0.5f;
      lean += bend;
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::cerr << "usage: texgen [output directory]\n";
    return 2;
  }
  const std::string dir = argc == 2 ? argv[1] : ".";
  const struct {
    const char* name;
    Image image;
  } textures[] = {{"wall-leaf2.raw", makeHedge()}, {"wall.raw", makeFloor()}, {"grass1.raw", makeGrass()}};
  for (const auto& t : textures) {
    const std::string path = dir + "/" + t.name;
    if (!t.image.save(path)) {
      std::cerr << "texgen: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
