// The raw texture loader on arbitrary bytes. The first eight bytes are the width and height the
// caller asks for; the rest is the file. A stand-in for the GL calls the loader makes reads the
// image the way a driver does, so an image that is said to fit but does not shows as a read
// past the end of the file's bytes.
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "media/texture.h"

namespace {
void check(bool condition) {
  if (!condition) std::abort();
}

int glCalls = 0;
int unpackAlignment = 4;  // GL's initial value
unsigned imageChecksum = 0;
}  // namespace

extern "C" {
void glBindTexture(GLenum, GLuint) { ++glCalls; }
void glTexParameteri(GLenum, GLenum, GLint) { ++glCalls; }
void glTexEnvf(GLenum, GLenum, GLfloat) { ++glCalls; }
void glPixelStorei(GLenum name, GLint value) {
  ++glCalls;
  if (name == GL_UNPACK_ALIGNMENT) unpackAlignment = value;
}
void glTexImage2D(GLenum, GLint, GLint, GLsizei width, GLsizei height, GLint, GLenum format, GLenum type,
                  const void* pixels) {
  ++glCalls;
  check(format == GL_RGB && type == GL_UNSIGNED_BYTE && width > 0 && height > 0);
  // Each row starts on a multiple of the unpack alignment.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  const std::size_t stride = (rowBytes + unpackAlignment - 1) / unpackAlignment * unpackAlignment;
  const auto* bytes = static_cast<const unsigned char*>(pixels);
  for (GLsizei row = 0; row < height; ++row)
    for (std::size_t i = 0; i < rowBytes; ++i) imageChecksum += bytes[row * stride + i];
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::int32_t width, height;
  std::memcpy(&width, data, 4);
  std::memcpy(&height, data + 4, 4);
  // A copy of exactly the file's bytes, so that reading one byte more is caught.
  const std::size_t fileSize = size - 8;
  char* file = static_cast<char*>(std::malloc(fileSize ? fileSize : 1));
  std::memcpy(file, data + 8, fileSize);

  glCalls = 0;
  unpackAlignment = 4;
  const int loaded = loadRawTextureBytes(std::string_view(file, fileSize), width, height, 1);
  std::free(file);

  const bool fits =
      width > 0 && height > 0 && static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 3 <= fileSize;
  check(loaded == (fits ? 1 : 0));
  // A refused file leaves the GL state as it was.
  check(loaded == 1 || glCalls == 0);
  check(loaded == 0 || unpackAlignment == 1);
  return 0;
}
