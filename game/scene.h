#pragma once
// The frame (scene.cpp): display, the per-cell draw functions and the element lists' index by cell.
void display();
// Has `draw` called in every frame of the full build after the maze, in the scene's own view (a
// race's ghost); it puts back whatever GL state it changes. Null, as in an ordinary game, draws
// nothing more.
void drawOverScene(void (*draw)());
void chooseWhatToDraw(char c, int row, int col);
void drawFloor(int row, int col);
void drawSpace(int row, int col, int textured);
void drawWall(int row, int col, int textured);
void drawDoor(int row, int col);
void drawOrb(int row, int col);
void drawPedestal(char kind, int row, int col);
void drawTeleporter(int row, int col, char digit);
void startHere(int row, int col);
void drawFreezer(int row, int col);
void drawFlutter(int row, int col);
// Forgets the element lists and their cell index, as before the first frame (tests, benchmarks).
void resetScene();
// The entry of a list in cell (row, col), or -1 (each cell has at most one of each kind).
int orbAt(int row, int col);
int pedAt(int row, int col);
int freezerAt(int row, int col);
// Indices into wallVector of the walls whose squares can hold the point (x, y), in list order.
int wallsAround(float x, float y, int out[8]);
