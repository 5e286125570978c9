#pragma once
// Otto motion and the birds' flight (ottos.cpp).
void respawnOtto(int i);
void bounceOtto(int i);
void teleportOtto(int i);
void flyFlutter(int i);
