#pragma once
#include <GL/freeglut.h>
