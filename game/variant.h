#pragma once
// The two builds of the game share one source tree. Each program's entry file defines
// `programIsReduced`; being a constant, it is already right while the globals are constructed
// before main. `reducedRules` is what the game code reads where the reduced workstation build
// behaves differently: main sets it from programIsReduced, tests set it themselves.
extern const bool programIsReduced;
extern bool reducedRules;
