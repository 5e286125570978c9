#pragma once
// The main module: the maze grid, the element lists, the callbacks, the per-cell drawing, the
// game rules and the otto motion, one header per subsystem. Everything is global, as the game is
// one world on one thread. A file that uses one subsystem includes its header; this one gathers
// them all.
#include "game/maze.h"
#include "game/ottos.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/scene.h"
#include "game/startup.h"
#include "game/tick.h"
#include "game/world.h"
