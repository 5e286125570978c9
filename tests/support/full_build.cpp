#include "models/variant.h"

// Test programs are the full build; a test switches reducedRules itself to try the other.
const bool programIsReduced = false;
const bool programReadsBirdsBeforeMain = true;
