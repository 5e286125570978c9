/*
 * Holds the build switch, which is false until something sets it.
 */
#include "models/variant.h"

bool reducedRules;
