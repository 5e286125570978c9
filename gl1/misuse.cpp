// Misuse of the layer (see vgl.h): GL's error for it, then a stop in a debug build, so that the
// caller is found at once, or one line in a release build, which goes on as GL would.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "context.h"

void reportMisuse(GLenum error, const std::string& what) {
  Misuse& misuse = context().misuse;
  if (error != GL_NO_ERROR && misuse.error == GL_NO_ERROR) misuse.error = error;
#ifndef NDEBUG
  std::fprintf(stderr, "GL layer: %s\n", what.c_str());
  std::abort();
#else
  if (misuse.logged.insert(what).second) std::fprintf(stderr, "GL layer: %s (said once)\n", what.c_str());
#endif
}

void reportIfCompiling(const char* call) {
  if (context().lists.compiling)
    reportMisuse(GL_NO_ERROR,
                 std::string(call) + " while a display list is compiled: carried out at once, not recorded");
}
