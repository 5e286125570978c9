#pragma once
// One line that says where the game stands: the player's eye and heading, both counts, each
// otto's position, cell and freeze, and which orbs and freezers are taken. The browser build and
// the native programs write it alike, so that a test can hold one to the other tick by tick.
#include <string>

std::string gameStateLine();
