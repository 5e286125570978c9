#pragma once
// The game's random draws (random.cpp): a 15-bit sequence, 0 to 32767.
void seedGameRandom(unsigned int seed);
int gameRandom();
// (k · 99) ÷ 32767 for the next k: an index from 0 to 99.
int randomMazeIndex();
// Where the sequence stands, to be put back later (watching a recording backwards).
unsigned long gameRandomState();
void restoreGameRandomState(unsigned long state);
