// The view settings and the test that says whether the raster font may be used.
#pragma once
#include <cstdint>

extern int16_t t_lin;   // line width in pixels, 1..200
extern int16_t propor;  // 1: picture area of 4:3 proportions
extern int16_t invers;  // 1: inverse palette on white
extern int16_t matr;    // 1: characters in the raster font

void reset_settings();  // the settings the program starts with

int tst_rastr();   // 1: the raster font may be used for this picture and picture area
int work_rastr();  // keeps item 315 and matr in step with tst_rastr; returns its answer
