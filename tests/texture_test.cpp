// The raw texture loader: which file sizes it takes, that a refused file leaves the GL state
// alone, and that the file's rows become the image rows from t = 0 up.
#include "media/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "support/gl_window.h"

namespace {

namespace fs = std::filesystem;

// Image bytes whose rows all differ, so that a flipped, transposed or shifted image shows.
std::string imageBytes(int width, int height, int extra = 0) {
  // The length is width × height × 3 plus extra, so a positive extra adds bytes past the image.
  std::string bytes(static_cast<size_t>(width) * height * 3 + extra, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const size_t row = i / (static_cast<size_t>(width) * 3), column = i % (static_cast<size_t>(width) * 3);
    // Each value depends on both row and column. With width 3 (9-byte rows), byte 10 is row 1,
    // column 1, and holds 31 + 1 = 32.
    bytes[i] = static_cast<char>((row * 31 + column) % 251);
  }
  return bytes;
}

// Owns a mkdtemp folder of raw files for one test. Each write gets a new numbered name, so paths
// returned earlier keep their contents, and the folder is removed with the object.
class RawFiles {
 public:
  RawFiles() {
    char pattern[] = "/tmp/vellomar-texture-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  ~RawFiles() { fs::remove_all(dir_); }
  std::string write(std::string_view bytes) {
    const fs::path path = dir_ / ("image" + std::to_string(count_++) + ".raw");
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  // write's names all begin with "image", so no file is ever written at this path.
  std::string missing() const { return (dir_ / "absent.raw").string(); }

 private:
  fs::path dir_;
  int count_ = 0;
};

// Each helper reads one piece of GL state, either for the texture bound to GL_TEXTURE_2D or for
// the context, into a value that starts at 0.
GLint texParameter(GLenum name) {
  GLint value = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
  return value;
}
GLint levelParameter(GLenum name) {
  GLint value = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, name, &value);
  return value;
}
GLint integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}
GLint envMode() {
  GLint value = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
  return value;
}

TEST(LoadRawTexture, TakesAtLeastTheImageSizeAndRefusesLessUntouched) {
  // Gives the test a current GL context before any GL call.
  ensureGlWindow();
  RawFiles files;
  constexpr int kWidth = 16, kHeight = 8, kSize = kWidth * kHeight * 3;
  using Loader = std::function<int(const std::string& bytes, unsigned int texture)>;
  // Both loaders go through the same size cases: one reads a written file, the other takes the
  // bytes from memory.
  const struct {
    const char* name;
    Loader load;
  } loaders[] = {
      {"from a file", [&](const std::string& bytes,
                          unsigned int t) { return loadRawTexture(files.write(bytes).c_str(), kWidth, kHeight, t); }},
      {"from bytes",
       [](const std::string& bytes, unsigned int t) { return loadRawTextureBytes(bytes, kWidth, kHeight, t); }},
  };
  const struct {
    const char* name;
    int extra;  // bytes beyond (or, negative, short of) the image size
    int result;
  } sizes[] = {{"exact", 0, 1}, {"one byte short", -1, 0}, {"longer", 5, 1}, {"empty", -kSize, 0}};

  for (const auto& loader : loaders)
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(loader.name) + ", " + size.name);
      GLuint texture = 0;
      glGenTextures(1, &texture);
      // This is GL state that a successful load changes (the binding, alignment 4, GL_REPLACE), so
      // the checks below show whether the loader touched it.
      glBindTexture(GL_TEXTURE_2D, 0);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

      // Short cases cut the full image down: "one byte short" gives 383 bytes, "longer" gives 389,
      // and "empty" gives 0.
      const std::string bytes = size.extra < 0 ? imageBytes(kWidth, kHeight).substr(0, kSize + size.extra)
                                               : imageBytes(kWidth, kHeight, size.extra);
      EXPECT_EQ(loader.load(bytes, texture), size.result);
      if (size.result == 1) {
        // A successful load leaves the texture bound, unpack alignment at 1, modulate mode, repeat
        // wrap, linear filters, and a 16 by 8 image at level 0.
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
        EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 1);
        EXPECT_EQ(envMode(), GL_MODULATE);
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
        EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
        EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
        EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), kWidth);
        EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), kHeight);
      } else {
        // A refused load must leave the state exactly as it was set before the call.
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
        EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
        EXPECT_EQ(envMode(), GL_REPLACE);
        // The texture is bound only after the binding check, since binding it is what lets its
        // level 0 size be read.
        glBindTexture(GL_TEXTURE_2D, texture);
        EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), 0) << "the texture got an image";
      }
      // This reads the error flag that GL keeps, so an error from the loader or from the queries
      // shows up here.
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, 0);
  // A file that does not exist is refused and leaves the binding at 0 as well.
  EXPECT_EQ(loadRawTexture(files.missing().c_str(), kWidth, kHeight, texture), 0);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
}

// The first width × 3 bytes of the file are the row at t = 0, the rest follow upward, with no
// padding between rows whatever the width; bytes past the image are not part of it.
TEST(LoadRawTexture, FileRowsAreImageRowsFromTZeroUp) {
  ensureGlWindow();
  RawFiles files;
  // 3 by 2 has 9-byte rows, which are not a multiple of 4, so any row padding would shift the
  // texels; its 4 extra bytes must stay out of the image.
  const struct { int width, height, extra; } images[] = {{128, 256, 0}, {3, 2, 4}};
  for (const auto& image : images) {
    SCOPED_TRACE(std::to_string(image.width) + " by " + std::to_string(image.height));
    const std::string bytes = imageBytes(image.width, image.height, image.extra);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    ASSERT_EQ(loadRawTexture(files.write(bytes).c_str(), image.width, image.height, texture), 1);

    glBindTexture(GL_TEXTURE_2D, texture);
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH), image.width);
    EXPECT_EQ(levelParameter(GL_TEXTURE_HEIGHT), image.height);
    std::string texels(static_cast<size_t>(image.width) * image.height * 3, '\0');
    // Pack alignment 1 makes glGetTexImage write rows of exactly width × 3 bytes, the same layout
    // as the file.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    // The first row is compared on its own, so a vertically flipped image fails with a message
    // naming it.
    EXPECT_EQ(texels.substr(0, image.width * 3), bytes.substr(0, image.width * 3)) << "row t = 0";
    // The comparison drops the file's extra bytes: only the first width × height × 3 bytes form
    // the image.
    EXPECT_EQ(texels, bytes.substr(0, texels.size()));
  }
}

}  // namespace
