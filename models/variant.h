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
