// The one object that holds the layer's state, and its setting up and shutting down.
#include "context.h"

namespace {
Context theContext;
}  // namespace

Context& context() { return theContext; }

void vglSetUp() {
  if (theContext.renderer.ready) {
    reportMisuse(GL_INVALID_OPERATION, "vglSetUp twice without vglShutDown");
    return;
  }
  setUpRenderer(theContext.renderer);
}

void vglShutDown() {
  for (auto& [name, list] : theContext.lists.byName) forgetResident(list);
  shutDownRenderer(theContext.renderer);
  theContext = Context{};
}
