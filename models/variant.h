#pragma once
// Which build is running. The two builds share one source tree, and the models are the lowest
// layer that differs between them (file formats, colours, heights), so the switch lives here and
// everything above reads it from here.
//
// Each program's entry file defines `programIsReduced`; being a constant, it is already right
// while the globals are constructed before main. `reducedRules` is what the code reads where the
// reduced workstation build behaves differently: startGame sets it from programIsReduced, tests
// set it themselves.
extern const bool programIsReduced;
extern bool reducedRules;

// Defined beside programIsReduced. The game reads its bird model as the globals are constructed,
// so a missing file stops it before anything else; the demo programs answer their arguments
// first, and their birds take their model when the world starts (takeBirdModels, startup.cpp).
extern const bool programReadsBirdsBeforeMain;
