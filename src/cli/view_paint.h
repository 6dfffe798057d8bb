// Painting the loaded picture as the viewer shows it, away from any window: the client
// area's background erase with the class brush, then the paint handler's steps.
#pragma once
#include <cstdint>
#include <string>

#include "platform/gdi.h"
#include "platform/svg.h"

struct ViewOptions {
  int width = 640, height = 480;   // the client area
  int aspect_x = 1, aspect_y = 1;  // the display's ASPECTX : ASPECTY
  int propor = 0, invers = 0, t_lin = 1;
  bool raster = false;  // the user chose the raster-font item with the picture shown
  bool preset = false;  // F11 pressed once after the picture was first shown
};

// Sets the window state and the view settings from the options, makes the paints the
// options call for and leaves the last one in fb (of the client area's size). When trace
// is given, the drawing calls of the last paint are written to it; when svg is given (of the
// client area's size), the last paint, erase included, is drawn into it as well.
void paint_view(const ViewOptions& options, gdi::Framebuffer& fb, std::string* trace,
                gdi::SvgDevice* svg = nullptr);
