#pragma once
// The rules (rules.cpp): a step and what it runs into.
void resolveForwardMove();
void collideWithAllWalls();
void collideWithTeleporter(int x, int y, char c);
void collideWithTeleporter(int x, int y);  // the workstation build's random teleport
void collideWithOrb(int x, int y);
void collideWithFreezer(int x, int y);
void collideWithOtto(int i);
